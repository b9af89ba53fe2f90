#include "engine/bridges/HeldTheme.h"

#include <kestrelon/KestrelonLogger.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrelon {

QJsonValue HeldTheme::value() const {
    const std::lock_guard lock(mutex_);
    if (!value_) {
        const QByteArrayView json = QByteArrayView(text_).sliced(start_, size_);
        QJsonParseError error;
        // An object, as a theme is, is parsed where it is; anything else is small enough to be copied.
        const bool isObject = json.startsWith('{');
        const QJsonDocument document = QJsonDocument::fromJson(
            isObject ? QByteArray::fromRawData(json.data(), json.size()) : "[" + json.toByteArray() + "]", &error);
        if (error.error != QJsonParseError::NoError)
            logger()->warn("The theme of the nudge file could not be read: " + error.errorString());
        value_ = isObject ? QJsonValue(document.object()) : document.array().at(0);
        text_ = {};
    }
    return *value_;
}

} // namespace kestrelon
