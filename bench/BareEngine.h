#pragma once

#include <QByteArray>

struct JSContext;
struct JSRuntime;

namespace kestrelon::bench {

// QuickJS with the shipped bundle evaluated, and nothing of the SDK around it. It stays on the thread that made it.
class BareEngine {
public:
    BareEngine();
    ~BareEngine();
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    void evaluate(const QByteArray& source, bool isModule = false);

private:
    ::JSRuntime* runtime_;
    ::JSContext* context_;
};

} // namespace kestrelon::bench
