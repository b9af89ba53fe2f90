/*
 * Connects libFuzzer to fuzzOne: the process is set up once, then each input is passed on as text,
 * and a broken promise or a logged error aborts the run.
 */
#include "Fuzzing.h"

#include "platform/Clock.h"
#include "support/Logger.h"

#include <QApplication>

#include <iostream>

namespace kestrelon::fuzz {
namespace {

class StrictLogger : public Logger {
    void write(KestrelonLogLevel level, const QString& message) override {
        require(level != KestrelonLogLevel::error, "no error is logged, but: " + message);
    }
};

} // namespace

void require(bool holds, const QString& promise) {
    if (holds)
        return;
    std::cerr << "Broken promise: " << promise.toStdString() << '\n';
    std::abort();
}

} // namespace kestrelon::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace kestrelon;
    // Must come before the QApplication, whose constructor picks the platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // libFuzzer leaves through exit(), which is no time to take an application down.
    [[maybe_unused]] static const auto* volatile application = new QApplication(*argc, *argv);
    Clock::freeze();
    setLogger(std::make_shared<fuzz::StrictLogger>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    // Bytes that are not valid UTF-8 become replacement characters, so no input is turned away.
    kestrelon::fuzz::fuzzOne(QString::fromUtf8(data, qsizetype(size)));
    return 0;
}
