#pragma once

#include "support/JsonReader.h"

// Short builders of the JSON that the engine sends. Each takes `extra` keys that are laid over its own:
//
//     const auto nudge = decoded<Nudge>(nudgeJson({stepJson(pinJson("save"), {markdownJson("Hi"),
//     buttonJson("OK")})}));
namespace kestrelon::test {

template <class Record>
Record decoded(const QJsonValue& json) {
    return JsonReader(json).as<Record>();
}

// `base` with the keys of `extra` in place of its own.
QJsonObject merged(QJsonObject base, const QJsonObject& extra);

// Variant 1, flag key "welcome": dismissible, without step counter. Steps without an "id" are numbered from 1.
QJsonObject nudgeJson(const QList<QJsonObject>& steps, const QJsonObject& extra = {});
// Titled "Title". Inside `nudgeJson` its id is its position; alone it is 0.
QJsonObject stepJson(const QJsonObject& formFactor, const QList<QJsonObject>& content = {},
                     const QJsonObject& extra = {});

// Form factors.
QJsonObject modalJson(const QJsonObject& extra = {});
QJsonObject popoverJson(const QString& position = "bottom-right", const QJsonObject& extra = {});
QJsonObject bannerJson(const QString& position = "top", const QJsonObject& extra = {});
QJsonObject pinJson(const QString& anchor, const QJsonObject& extra = {});
// Opens on a click, and has no marker unless `extra` gives it one.
QJsonObject tooltipJson(const QString& anchor, const QJsonObject& extra = {});
QJsonObject cardJson(const QString& anchor, const QString& position = "after", const QJsonObject& extra = {});
// To the right of its target, without offset.
QJsonObject markerJson(const QString& type = "beacon", const QJsonObject& extra = {});

// Blocks; `extra` goes into the meta.
QJsonObject markdownJson(const QString& text);
QJsonObject imageJson(const QString& src, const QJsonObject& extra = {});
QJsonObject videoJson(const QString& src);
// A primary button.
QJsonObject buttonJson(const QString& label, const QString& actionType = "step_forward", const QJsonObject& extra = {});
// Both prompt "Your answer".
QJsonObject shortTextJson(const QString& uuid, const QJsonObject& extra = {});
QJsonObject longTextJson(const QString& uuid, const QJsonObject& extra = {});
// `type` is "stars", "numbers", "nps" or "emojis", which gets five of them.
QJsonObject ratingJson(const QString& uuid, const QString& type, qint64 options, const QJsonObject& extra = {});
// A single choice shown as rows.
QJsonObject listJson(const QString& uuid, const QStringList& options, const QJsonObject& extra = {});
// The `extra` that makes a question required.
QJsonObject requiredJson(const QString& message = "Please answer");

// The theme of a render with the variables that every real theme sets; `mode` is "lightMode" or "darkMode".
QJsonObject themeJson(const QString& mode = "lightMode", const QJsonObject& extraVariables = {});

} // namespace kestrelon::test
