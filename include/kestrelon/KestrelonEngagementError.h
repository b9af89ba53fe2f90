#pragma once

#include <kestrelon/Export.h>

#include <QByteArray>
#include <QString>

#include <exception>

namespace kestrelon {

/// A failure of the engine, of a network request or of a JSON conversion. Public calls never throw it.
class KESTRELON_EXPORT KestrelonEngagementError : public std::exception {
public:
    enum class Kind {
        networkRequestFailed,
        httpError,
        jsExecutionFailed,
        jsError,
        promiseRejected,
        handlerNotFound,
        invalidParameters,
        nudgeRenderingFailed,
        failedToCaptureScreen,
        jsonSerializationError,
        unknown,
        dataConversionFailed,
    };

    explicit KestrelonEngagementError(Kind kind, QString payload = {});
    static KestrelonEngagementError httpError(int statusCode);

    Kind kind() const { return kind_; }
    /// What went wrong in detail; for an HTTP error, the status code in decimal.
    const QString& payload() const { return payload_; }
    /// The text that is logged and sent to the engine, such as "Promise rejected: " and the payload.
    QString description() const { return QString::fromUtf8(description_); }
    const char* what() const noexcept override { return description_.constData(); }

private:
    Kind kind_;
    QString payload_;
    QByteArray description_;
};

} // namespace kestrelon
