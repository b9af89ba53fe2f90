// One public call that waits for the engine. Neither engine is booted, so that both run the very same script.
// Both threads share a core: waking another takes longer than the call, and the scheduler would choose anew each time.

#include "BareEngine.h"
#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"

#include <condition_variable>
#include <thread>

namespace kestrelon::bench {
namespace {

constexpr int callsPerSample = 200;

// A thread that sleeps until it is handed a script.
class BareEngineThread {
public:
    ~BareEngineThread() { evaluate({}); }

    // An empty script ends the thread.
    void evaluate(const QByteArray& script) {
        handOver(script);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !script_; });
    }

private:
    void handOver(std::optional<QByteArray> script) {
        {
            const std::lock_guard lock(mutex_);
            script_ = std::move(script);
        }
        changed_.notify_one();
    }

    QByteArray nextScript() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return script_.has_value(); });
        return *script_;
    }

    void run() {
        BareEngine engine;
        for (QByteArray script; !(script = nextScript()).isEmpty(); handOver(std::nullopt))
            engine.evaluate(script);
        handOver(std::nullopt);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<QByteArray> script_;
    std::jthread thread_{[this] { run(); }};
};

Sample ours() {
    stayOnOneCore();
    return [sdk = makeSdk(demo::NudgeServer(QJsonObject()))] {
        return medianOf(callsPerSample, [&] { return timeOf([&] { sdk->closeAll(); }); });
    };
}

Sample bare() {
    stayOnOneCore();
    return [engine = std::make_shared<BareEngineThread>(), script = QByteArray("window.engagement.qv.closeAll()")] {
        return medianOf(callsPerSample, [&] { return timeOf([&] { engine->evaluate(script); }); });
    };
}

} // namespace

Row callRow() {
    return {.name = "call", .budget = 1.5, .ours = ours, .floor = bare};
}

} // namespace kestrelon::bench
