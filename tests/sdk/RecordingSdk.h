#pragma once

#include "harness/Harness.h"
#include "harness/ScopedBundle.h"
#include "sdk/KestrelonEngagementImpl.h"

namespace kestrelon::test {

// Text that would break out of a carelessly built script, and how JSON.stringify writes it.
inline const QString hostile = QString::fromUtf16(u"a\"b'c\\d\ne\u2028f😀%1%2`${x}`");
inline const QString hostileJson = QString::fromUtf16(u"\"a\\\"b'c\\\\d\\ne\u2028f😀%1%2`${x}`\"");

// The real facade and QuickJS, with a bundle that only writes down how it is called.
class RecordingSdk : public testing::Test {
protected:
    ~RecordingSdk() override {
        sdk.reset();
        settle();
    }

    void make(const KestrelonInitOptions& options = {}, const KestrelonContext& context = {"key"}) {
        sdk = KestrelonEngagementImpl::make(context, options, DevelopmentPlatform::ios());
        takeCalls();
    }

    // The calls since the last time, each like `engagement.qv.show("key", 0)`.
    QStringList takeCalls() {
        settle();
        return run("calls.splice(0).join('\\n')").split('\n', Qt::SkipEmptyParts);
    }

    QString run(const QString& script) { return sdk->contextManager().evaluateToString(script).value_or("threw"); }

    // `body` is a script function that stands in for the engine's from now on.
    void define(const QString& function, const QString& body) { run("bodies['" + function + "'] = " + body); }

    // What the host's windows make the facade say is recorded only when `isWatchingHost` is set.
    ScopedBundle bundle{R"js(
        const describe = (value) => (typeof value === "function" ? value.path : JSON.stringify(value)) ?? typeof value;
        const isHostNoise = (path) => path.endsWith("Mutation") && !isWatchingHost;
        const spy = (path) => new Proxy(() => {}, {
            get: (_, name) => (name === "path" ? path : name === "bind" ? () => spy(path) : spy(`${path}.${name}`)),
            apply(_, self, args) {
                if (!isHostNoise(path)) calls.push(`${path}(${args.map(describe).join(", ")})`);
                lastArguments[path] = args;
                return bodies[path]?.(...args);
            },
        });
        Object.assign(globalThis, { window: globalThis, calls: [], lastArguments: {}, bodies: {}, isWatchingHost: false });
        for (const name of ["engagement", "nudgeActions", "locationActions", "shareLinkActions", "viewHierarchyMutationActions"])
            globalThis[name] = spy(name);
    )js"};
    std::shared_ptr<KestrelonEngagementImpl> sdk;
};

} // namespace kestrelon::test
