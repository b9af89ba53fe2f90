#include "EngineTest.h"

#include "engine/js/JSContext.h"

namespace kestrelon::test {
namespace {

class ObjectLayer : public EngineTest {
protected:
    void bind(const QString& name, int argc, const JSFunction::Block& block) {
        host->performSync(
            [&](JSContext& js) { js.globalObject().setProperty(name, JSFunction(js, name, argc, block)); });
    }
};

TEST_F(ObjectLayer, ConvertsNativeValues) {
    const std::tuple<ConvertibleWithJavascript, JSTag, QString> cases[] = {
        {3.0, JSTag::int_, "3"},
        {-0.0, JSTag::float64, "0"},
        {qint64{2147483648}, JSTag::float64, "2147483648"},
        {true, JSTag::bool_, "true"},
        {JSNull{}, JSTag::null, "null"},
        {JSUndefined{}, JSTag::undefined, "undefined"},
        {QString("é😀") + QChar(0) + "cut", JSTag::string, "é😀"},
        {JSUtf8{"é😀 text"}, JSTag::string, "é😀 text"},
    };
    host->performSync([&](JSContext& js) {
        for (const auto& [native, tag, text] : cases) {
            EXPECT_EQ(js.toJSValue(native).tag(), tag);
            EXPECT_EQ(js.toJSValue(native).toString(), text);
        }
    });
}

TEST_F(ObjectLayer, ReadsValuesWithoutCoercion) {
    host->performSync([](JSContext& js) {
        EXPECT_EQ(js.evaluateScript("-2.9").toInt64(), -2);
        EXPECT_EQ(js.evaluateScript("'\\ufeffa\\0b'").toString(), QString(QChar(0xfeff)) + 'a');
        EXPECT_FALSE(js.evaluateScript("1").toBool());
        EXPECT_EQ(js.evaluateScript("'é😀' + 1").toUtf8(), "é😀1");
        EXPECT_FALSE(js.evaluateScript("1").toUtf8());
        for (const char* script : {"'1'", "true", "1n", "NaN", "-Infinity", "1e19"})
            EXPECT_FALSE(js.evaluateScript(script).toInt64()) << script;

        js.evaluateScript("var empty = null, unset");
        EXPECT_TRUE(js.hasGlobalProperty("empty"));
        EXPECT_FALSE(js.hasGlobalProperty("unset"));
    });
}

TEST_F(ObjectLayer, AFailedOperationLeavesNoExceptionForTheNextEvaluation) {
    expectError("TypeError: not a function");
    host->performSync([](JSContext& js) {
        const JSValue hostile = js.evaluateScript("({ get a() { throw 1; }, set a(_) { throw 2; }, toString: null })");
        const auto isClean = [&] { return !js.evaluateScriptWithError("1").exception; };
        EXPECT_TRUE(!hostile.property("a") && isClean());
        EXPECT_TRUE(!hostile.setProperty("a", {}) && isClean());
        EXPECT_TRUE(!hostile.toString() && isClean());
        EXPECT_TRUE(js.call(hostile, {}).tag() == JSTag::exception && isClean());
    });
}

TEST_F(ObjectLayer, AFunctionOwnsItsBlockUntilTheEngineLetsGoOfIt) {
    const auto token = std::make_shared<int>();
    bind("pair", 2, [token](const JSArguments& given) { return *given[0].toString() + ' ' + *given[1].toString(); });
    eval("var first = pair");
    bind("pair", 0, [](const JSArguments&) -> bool { throw std::runtime_error("from the host"); });

    expectAll({{"first(1)", "1 undefined"}, {"first.length", "2"}, {"pair()", "undefined"}});
    EXPECT_EQ(token.use_count(), 2);
    eval("first = null");
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(ObjectLayer, EvaluateAsyncReportsTheValueOrTheException) {
    expectError("Error: broken\n    at ");
    expectError("<unknown>");
    QStringList outcomes;
    for (const char* script : {"6 * 7", "throw new Error('broken')", "throw Symbol()"})
        host->evaluateAsync(script, [&](const auto& value, const auto& error) {
            EXPECT_NE(value.has_value(), error.has_value());
            outcomes.append(value ? *value->toString() : error->section('\n', 0, 0));
        });
    settle();
    EXPECT_EQ(outcomes, (QStringList{"42", "Error: broken", "<unknown>"}));
}

TEST_F(ObjectLayer, WarnsOnceOfARejectionThatNobodyHandles) {
    eval(R"(var late = Promise.reject('two\nlines'))");
    eval("late.catch(() => {})");
    settle();
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn),
              QStringList{"Unhandled promise rejection; reason=string:two lines"});
}

TEST_F(ObjectLayer, EvalPromiseReportsEveryOutcome) {
    expectError("broken");
    const Case cases[] = {
        {"Promise.resolve(7)", "7"},
        {"new Promise((resolve) => setTimeout(resolve, 0, 'later'))", "later"},
        {"Promise.reject(new Error('no'))", "Promise rejected: Error: no"},
        {"Promise.reject(Symbol())", "Promise rejected: "},
        {"({ then(f) { f(); }, catch(f) { f('again'); } })", "Promise rejected: Empty result"},
        {"7", "Promise rejected: Not a Promise object"},
        {"undefined", "Promise rejected: Not a Promise object"},
        {"throw 'broken'", "Promise rejected: Not a Promise object"},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(await(script), expected) << script.toStdString();
}

TEST_F(ObjectLayer, EvalPromiseReleasesItsCompletionWhenThePromiseSettles) {
    const auto token = std::make_shared<int>();
    host->evalPromise("var kept = new Promise((resolve) => seen.push(resolve)); kept", [token](auto&) { ++*token; });
    settle();
    EXPECT_EQ(token.use_count(), 2);
    eval("seen[0]()");
    settle();
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1);
}

using Timers = EngineTest;

TEST_F(Timers, OnlyAFunctionWithADelayTakesAnId) {
    expectAll({{"setTimeout(() => {}, 5)", "1"},
               {"setTimeout(() => {})", "-1"},
               {"setTimeout(5, 5)", "-1"},
               {"setTimeout(() => {}, undefined)", "2"}});
}

TEST_F(Timers, FireWhenDueWithTheirArgumentsUnlessCleared) {
    eval(R"(const note = (...items) => seen.push(items.join('+'));
            setTimeout(note, 200, 'late', [1]);
            const early = setTimeout(() => { clearTimeout(early); clearTimeout(rival); note('early'); }, 100);
            const rival = setTimeout(note, 100, 'rival');
            for (const id of [undefined, '1', 99, NaN, {}]) clearTimeout(id);)");
    advanceClock(99ms);
    EXPECT_EQ(eval("seen"), "");
    advanceClock(101ms);
    EXPECT_EQ(eval("seen"), "early,late+1");
}

TEST_F(Timers, AnOddDelayIsNoneAndAHugeOneNeverComes) {
    eval("for (const delay of [NaN, -5, '900', {}, 1e300, Infinity]) setTimeout(() => seen.push(delay), delay)");
    settle();
    EXPECT_EQ(eval("seen"), "NaN,-5,900,[object Object]");
    advanceClock(24h);
    EXPECT_EQ(eval("seen.length"), "4");
}

// A timer's failure goes to the logger, as a job's does, never to the host's standard output.
TEST_F(Timers, JobsRunBeforeTheNextTimerAndAFailureStopsNeither) {
    expectError("in a job");
    expectError("in a timer");
    testing::internal::CaptureStdout();
    eval(R"(setTimeout(() => { Promise.resolve().then(() => seen.push('second job')); throw 'in a timer'; }, 0);
            setTimeout(() => seen.push('timer'), 0);
            queueMicrotask(() => { throw 'in a job'; });
            queueMicrotask(() => seen.push('first job'));)");
    settle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(eval("seen"), "first job,second job,timer");
}

using Console = EngineTest;

TEST_F(Console, WritesEachLevelToTheLogger) {
    expectError("'e'");
    eval("console.log('hi', {a: 1}); console.info(2); console.debug(3); console.warn(4); console.error('e');"
         "console.stdout('LOG', 'dropped'); console.stdout('log', Symbol())");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::verbose), (QStringList{"'hi', { a: 1 }", "2"}));
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::debug).last(), "3");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn), QStringList{"4"});
    EXPECT_FALSE(wasLogged("dropped"));
}

// A text alone takes a shorter way to the logger, which must come to the same line.
TEST_F(Console, ATextAloneIsWrittenAsFormatWritesIt) {
    for (const QString text : {"''", "'it\\'s'", "'y'.repeat(10000)", "'y'.repeat(10001)", "'y'.repeat(10002)",
                               "'y'.repeat(9999) + '\\u{1F600}'", "'\\uD800 \\n x'", "new String('boxed')"}) {
        SCOPED_TRACE(text.toStdString());
        eval("console.log(" + text + ")");
        ASSERT_FALSE(loggedMessages(KestrelonLogLevel::verbose).isEmpty());
        EXPECT_EQ(loggedMessages(KestrelonLogLevel::verbose).last(), eval("format(" + text + ")"));
    }
}

TEST_F(Console, FormatsEveryKindOfValue) {
    const QString longText = QString(100, 'x');
    expectAll({
        {"format([-0, 1n, true, Symbol('s'), undefined, null, [], {}])",
         "[ -0, 1n, true, Symbol(s), undefined, null, [], {} ]"},
        {"format('abcd', {maxStringLength: 3})", "'abc'... 1 more character"},
        {"format('y'.repeat(10002))", "'" + QString(10000, 'y') + "'... 2 more characters"},
        {"format([function f() {}, async () => {}, function* g() {}])",
         "[ [Function: f], [AsyncFunction (anonymous)], [GeneratorFunction: g] ]"},
        {"format(Array(105).fill(0))", "[ " + QString("0, ").repeated(99) + "0... 5 more items ]"},
        {"format({a: {b: {c: {}, d: []}}})", "{ a: { b: { c: [Object], d: [Array] } } }"},
        {"const loop = {}; loop.x = loop; format([loop, loop])", "[ { x: [Circular *1] }, { x: [Circular *1] } ]"},
        {"format([/a/g, new TypeError('t'), new Map([[1, 'a'], [2, 'b']]), new Map()])",
         "[ /a/g, TypeError: t, Map(2) { 1 => 'a', 2 => 'b' }, Map(0) {} ]"},
        {"format([Promise.resolve(), Float64Array.of(1.5), BigInt64Array.of(2n)])",
         "[ Promise {[Circular *1]}, Float64Array(1) [ 1.5 ], BigInt64Array(1) [ 2n ] ]"},
        {"format({a: 1, b: {c: '" + longText + "'}})", "{ \n  a: 1, \n  b: { \n    c: '" + longText + "' \n  } \n}"},
    });
}

} // namespace
} // namespace kestrelon::test
