#include "platform/SystemLog.h"

#include <QLoggingCategory>

#include <cstdio>

namespace kestrelon {

void writeSystemLog(QtMsgType type, const QString& line) {
    static const auto& category = *new QLoggingCategory("KestrelonEngagement.Logging");
    if (category.isEnabled(type))
        qt_message_output(type, QMessageLogContext(nullptr, 0, nullptr, category.categoryName()), line);
}

void printLine(const QString& line) {
    std::puts(qUtf8Printable(line));
    std::fflush(stdout);
}

void runLoggingExceptions(const std::function<void()>& work) noexcept {
    try {
        if (work)
            work();
    } catch (const std::exception& exception) {
        writeSystemLog(QtCriticalMsg, "Error: Unexpected exception: " + QString::fromUtf8(exception.what()));
    } catch (...) {
        writeSystemLog(QtCriticalMsg, "Error: Unexpected exception");
    }
}

} // namespace kestrelon
