#pragma once

#include "support/AnyCodable.h"
#include "ui/View.h"

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/KestrelonInitOptions.h>

// The rows of the Setup tab.
namespace kestrelon {

View InstallationTypeRow(InstallationType installationType);

// Counts the options that differ from their defaults, and unfolds to list them.
View ConfigurationRow(const KestrelonInitOptions& options);

// Counts the properties, unfolds to list them, and copies them all.
View UserPropertiesRow(const std::optional<QMap<QString, AnyCodable>>& userProperties);

View EventFlowRow(const QString& title, bool isConnected);

} // namespace kestrelon
