#pragma once

#include "support/JsonText.h"

#include <kestrelon/KestrelonBootOptions.h>
#include <kestrelon/KestrelonCore.h>
#include <kestrelon/KestrelonLogger.h>
#include <kestrelon/ThemeMode.h>

#include <QUrl>

// The debug lines that trace each call with its arguments.
namespace kestrelon {

// How a function argument is printed.
inline const QString printedFunction = QStringLiteral("(Function)");

QString printed(ThemeMode mode);
QString printed(const QUrl& url);
QString printed(const KestrelonBootOptions& options);
QString printed(const AnalyticsIdentity& identity);
QString printed(const AnalyticsEvent& event);

// Texts as they are, records as JSON, an absent value as "nil".
template <class T>
QString printed(const T& value) {
    if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (requires { value.has_value(); })
        return value ? printed(*value) : "nil";
    else if constexpr (requires { value.encode(); })
        return printed(toJSONString(value));
    else
        return QDebug::toString(value);
}

// The arguments fill the pattern's %1, %2 and so on.
template <class... Arguments>
QString formatted(const QString& pattern, const Arguments&... arguments) {
    if constexpr (sizeof...(arguments) == 0)
        return pattern;
    else
        return pattern.arg(printed(arguments)...);
}

template <class... Arguments>
void traceCall(const QString& pattern, const Arguments&... arguments) {
    logger()->debug(formatted("KestrelonEngagement.sdk#" + pattern, arguments...));
}

template <class... Arguments>
void traceInternalCall(const QString& pattern, const Arguments&... arguments) {
    logger()->debug(formatted("KestrelonEngagement.sdk[internal]#" + pattern, arguments...));
}

} // namespace kestrelon
