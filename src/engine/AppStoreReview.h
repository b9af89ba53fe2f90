#pragma once

#include <QString>

#include <optional>

namespace kestrelon {

// Asks for the system's review prompt in the scene in front; without one, opens the app's page in the store.
// Main thread only.
void requestAppStoreReview(const std::optional<QString>& appStoreId);

} // namespace kestrelon
