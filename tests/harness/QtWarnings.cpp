/*
 * Swaps Qt's process-wide message handler for one that keeps each distinct warning or worse in a
 * shared list, while the SDK's own log categories are left out. A mutex guards the list because Qt
 * calls the handler on whichever thread logs.
 */
#include "harness/QtWarnings.h"

#include <mutex>

namespace kestrelon::test {
namespace {

std::mutex mutex;
QStringList collected;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool isSdkLog = QByteArrayView(context.category).startsWith("KestrelonEngagement");
    // Qt aborts once the handler returns from a fatal message, so the text must be printed here.
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    // The display-less platform remarks on each thing that it cannot do.
    if (isSdkLog || type == QtDebugMsg || type == QtInfoMsg || message.startsWith("This plugin does not support"))
        return;
    const std::lock_guard lock(mutex);
    if (!collected.contains(message))
        collected.append(message);
}

} // namespace

QtWarnings::QtWarnings() {
    qInstallMessageHandler(collect);
}

QtWarnings::~QtWarnings() {
    qInstallMessageHandler(nullptr);
    const std::lock_guard lock(mutex);
    collected.clear();
}

QStringList QtWarnings::messages() const {
    const std::lock_guard lock(mutex);
    return collected;
}

} // namespace kestrelon::test
