#pragma once

#include <kestrelon/Export.h>

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kestrelon {

enum class GuideOrSurveyStatus { visible, active };

/// "visible" or "active".
KESTRELON_EXPORT QString rawValue(GuideOrSurveyStatus status);
KESTRELON_EXPORT std::optional<GuideOrSurveyStatus> guideOrSurveyStatusFromRawValue(const QString& rawValue);

/// One guide or survey of the project, as list() reports it.
struct KESTRELON_EXPORT GuideOrSurvey {
    /// Its variant id.
    qint64 id = 0;
    GuideOrSurveyStatus status = GuideOrSurveyStatus::visible;
    /// The index of its current step.
    qint64 step = 0;
    QString title;

    /// The JSON keys are the field names. Nothing unless all four are there with the right type.
    static std::optional<GuideOrSurvey> fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const GuideOrSurvey&) const = default;
};

} // namespace kestrelon
