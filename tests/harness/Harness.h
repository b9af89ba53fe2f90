#pragma once

#include "platform/Clock.h"

#include <kestrelon/KestrelonLogger.h>

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QUrl>
#include <gmock/gmock.h>

class QProcess;

// Every test runs under a QApplication without a display, on a frozen clock, with empty user defaults and a fresh
// logger. An error that is logged and not expected fails the test.
namespace kestrelon::test {

// Runs events until the condition holds; false after a real minute, which allows for sanitizers on a busy machine. The
// clock does not move.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

// Runs events until every queue of the process is idle. It does not wait for the network.
void settle();

// Moves the clock from deadline to deadline, settling at each.
void advanceClock(Seconds duration);

// Every message logged during this test, whatever the logger's level.
QStringList loggedMessages();
QStringList loggedMessages(KestrelonLogLevel level);
bool wasLogged(const QString& fragment);

// Errors that contain the fragment are allowed in this test; expectError() also demands one by its end.
void allowError(const QString& fragment);
void expectError(const QString& fragment);

// A disabled test of this program, started in a new process that shares this test's user defaults. It runs beside
// this one until passed() waits for its end.
class NewProcess {
public:
    explicit NewProcess(const QString& testName);
    ~NewProcess();
    [[nodiscard]] bool passed();

private:
    std::unique_ptr<QProcess> process_;
};

// Runs a disabled test of this program in a new process that shares this test's user defaults.
[[nodiscard]] bool passesInNewProcess(const QString& testName);

// Parses JSON text, bare scalars too.
QJsonValue json(const QString& text);

// The absolute path of a file of the repository.
QString sourcePath(const QString& relativePath);

} // namespace kestrelon::test

QT_BEGIN_NAMESPACE
// How GoogleTest prints Qt's values.
#define KESTRELON_PRINT_WITH_QDEBUG(Type)                                                                              \
    inline void PrintTo(const Type& value, std::ostream* out) {                                                        \
        *out << QDebug::toString(value).toStdString();                                                                 \
    }
KESTRELON_PRINT_WITH_QDEBUG(QString)
KESTRELON_PRINT_WITH_QDEBUG(QByteArray)
KESTRELON_PRINT_WITH_QDEBUG(QUrl)
KESTRELON_PRINT_WITH_QDEBUG(QVariant)
KESTRELON_PRINT_WITH_QDEBUG(QJsonValue)
KESTRELON_PRINT_WITH_QDEBUG(QJsonObject)
KESTRELON_PRINT_WITH_QDEBUG(QJsonArray)
KESTRELON_PRINT_WITH_QDEBUG(QColor)
KESTRELON_PRINT_WITH_QDEBUG(QPoint)
KESTRELON_PRINT_WITH_QDEBUG(QPointF)
KESTRELON_PRINT_WITH_QDEBUG(QSize)
KESTRELON_PRINT_WITH_QDEBUG(QSizeF)
KESTRELON_PRINT_WITH_QDEBUG(QRect)
KESTRELON_PRINT_WITH_QDEBUG(QRectF)
#undef KESTRELON_PRINT_WITH_QDEBUG
QT_END_NAMESPACE
