// What `localStorage` costs the engine: many keys one after another, and one small value beside a large store.

#include "Measuring.h"
#include "Rows.h"
#include "engine/ContextManager.h"
#include "harness/ScopedBundle.h"
#include "platform/UserDefaults.h"

namespace kestrelon::bench {
namespace {

// A ContextManager on its own, without an SDK around it, whose bundle offers no more than an empty
// `init`. The store is cleared on construction, so figures don't depend on keys that an earlier
// run left.
struct StorageEngine {
    StorageEngine() {
        const test::ScopedBundle bundle("globalThis.window = globalThis; window.engagement = { init() {} };");
        host.start({{"api-key"}}, {});
        run("localStorage.clear()");
    }

    // Microseconds during which the engine does nothing else.
    double run(const QString& script) {
        // Scripts have to end with the value undefined. A loop over setItem does so by itself,
        // whereas localStorage.key returns a value, which is why those scripts close with ";
        // undefined".
        return timeOf([&] { require(host.evaluateToString(script) == "undefined", "the script to run"); });
    }

    ContextManager host;
};

} // namespace

QString describeStorage() {
    StorageEngine engine;
    const double manyKeys = engine.run("for (let i = 0; i < 10000; ++i) localStorage.setItem('key ' + i, 'value')");
    engine.run("localStorage.clear(); localStorage.setItem('large', 'x'.repeat(12 << 20))");
    // Gives the write of the 12 MiB value time to pass before the small ones are timed.
    runFor(std::chrono::seconds(1));
    const double small =
        medianOf(21, [&] { return engine.run("localStorage.setItem('small', String(Math.random()))"); });
    runUntilIdle();
    // Each round first stores a new random value, so that the flush has a change to write. That
    // script runs outside the inner `timeOf`, and only the flush counts.
    const double write = medianOf(5, [&] {
        engine.run("localStorage.setItem('small', String(Math.random()))");
        return timeOf([] { UserDefaults::shared().flush(); });
    });
    return QString::asprintf(
        "10,000 keys set in %.2f s of engine time; beside a 12 MiB store one small value in %.2f ms, "
        "and each gathered write of the store in %.0f ms on another thread",
        manyKeys / 1e6, small / 1e3, write / 1e3);
}

QString describeLargeStorage() {
    StorageEngine engine;
    double filling = 0;
    // Twenty batches of 5,000 make 100,000 keys; batch 3, for example, sets 'key 15000' to 'key
    // 19999'. The times of the batches are added up.
    for (int batch = 0; batch < 20; ++batch)
        filling += engine.run(QString("for (let i = %1; i < %1 + 5000; ++i) localStorage.setItem('key ' + i, "
                                      "'v'.repeat(1024))")
                                  .arg(batch * 5000));
    runUntilIdle();
    int index = 0;
    const double key = medianOf(11, [&] {
        // Jumps through the store instead of asking for neighbours: 7919, 15838, 23757 and so on,
        // wrapped to stay below 100,000. As 7919 and 100,000 share no factor, no index comes twice
        // in these rounds.
        index = (index + 7919) % 100000;
        return engine.run(QString("localStorage.key(%1); undefined").arg(index));
    });
    // The new key is set in the same script, so this figure includes the cost of setItem. `index`
    // carries on from the rounds above.
    const double afterChange = medianOf(11, [&] {
        index = (index + 7919) % 100000;
        return engine.run(
            QString("localStorage.setItem('changed ' + Math.random(), ''); localStorage.key(%1); undefined")
                .arg(index));
    });
    // Steps of ten spread the calls over the whole store, from index 0 to 99,990.
    const double tenThousand = engine.run("for (let i = 0; i < 10000; ++i) localStorage.key(i * 10); undefined");
    // About 98 MiB of values would otherwise stay in the store. The flush comes after the clear,
    // so that the emptied store is what gets written.
    engine.run("localStorage.clear()");
    UserDefaults::shared().flush();
    return QString::asprintf("100,000 keys of 1 KiB set in %.2f s; then localStorage.key(i) in %.3f ms, %.3f ms "
                             "right after a new key, and 10,000 calls in a row in %.1f ms",
                             filling / 1e6, key / 1e3, afterChange / 1e3, tenThousand / 1e3);
}

} // namespace kestrelon::bench
