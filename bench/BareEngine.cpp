/*
 * Runs the shipped bundle in a plain QuickJS context. The constructor evaluates it as a module and
 * then calls its init from a global script, so later calls of evaluate() find window.engagement
 * already set up.
 */
#include "BareEngine.h"

#include "Measuring.h"
#include "platform/Resources.h"

#include <QFile>
#include <quickjs.h>

namespace kestrelon::bench {

BareEngine::BareEngine() : runtime_(JS_NewRuntime()), context_(JS_NewContext(runtime_)) {
    QFile bundle(resourcePath("engagement.js"));
    require(bundle.open(QIODevice::ReadOnly), "the bundle");
    evaluate(bundle.readAll(), true);
    evaluate("window.engagement.init('key', {})");
}

BareEngine::~BareEngine() {
    // The context goes first, since it lives inside the runtime.
    JS_FreeContext(context_);
    JS_FreeRuntime(runtime_);
}

void BareEngine::evaluate(const QByteArray& source, bool isModule) {
    const int type = isModule ? JS_EVAL_TYPE_MODULE : JS_EVAL_TYPE_GLOBAL;
    JS_FreeValue(context_, JS_Eval(context_, source.constData(), source.size(), "<bare>", type));
    require(!JS_HasException(context_), "a script that runs");
}

} // namespace kestrelon::bench
