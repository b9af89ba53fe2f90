#pragma once

namespace kestrelon {

// A desktop has no store that could ask for a review, so the request is only written to the system log.
void requestReviewPrompt();

} // namespace kestrelon
