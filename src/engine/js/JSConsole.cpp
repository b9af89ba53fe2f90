/*
 * Gives scripts a `console` whose text is built in JavaScript and written by native code. The
 * prelude defines `format` and the level functions, which all end in `console.stdout(level,
 * text)`. Its own `stdout` only throws, so setup() must evaluate the prelude first and then put
 * the native function in that place. From there the level name picks the logger function.
 */
#include "engine/js/JSConsole.h"

#include "engine/js/JSContext.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon::JSConsole {
namespace {

// `enclosing` holds the objects on the path from the root, pushed before their contents and popped
// after. An object met twice side by side is therefore printed twice, while one inside itself
// becomes `[Circular *1]`: indexOf gives -1, plus 1 is 0, so push adds it and returns its number.
// The root is level 0 and depth is 2, so in `{a: {b: {c: {}}}}` the value of `c`, at level 3,
// becomes `[Object]`. An array of 103 items shows 100 and `... 3 more items`.
constexpr const char* consolePrelude = R"js(
(() => {
const maxStringLength = 10000;
const more = (count, noun) => (count > 0 ? `... ${count} more ${noun}${count > 1 ? "s" : ""}` : "");
const formatText = (text, limit) => `'${text.slice(0, limit)}'${more(text.length - limit, "character")}`;

globalThis.format = (root, given) => {
    // A text alone is what most lines are, and it needs none of what follows.
    if (typeof root === "string" && given === undefined)
        return formatText(root, maxStringLength);
    const defaults = { maxStringLength, depth: 2, maxArrayLength: 100, reduceStringLength: 100, seen: [] };
    const options = { ...defaults, ...given };
    const enclosing = [...options.seen];
    const circular = [];

    function formatFunction(value) {
        const kinds = ["AsyncFunction", "GeneratorFunction", "AsyncGeneratorFunction"];
        const kind = kinds.find((name) => name === value.constructor?.name) ?? "Function";
        return value.name ? `[${kind}: ${value.name}]` : `[${kind} (anonymous)]`;
    }

    function formatArray(value, inner) {
        const items = Array.from(value.slice(0, options.maxArrayLength), inner).join(", ");
        return value.length > 0 ? `[ ${items}${more(value.length - options.maxArrayLength, "item")} ]` : "[]";
    }

    function formatMap(value, inner) {
        const entries = Array.from(value, ([key, item]) => ` ${inner(key)} => ${inner(item)}`).join(",");
        return `Map(${value.size}) {${entries && `${entries} `}}`;
    }

    function formatRecord(value, inner, level) {
        const indent = `\n${"  ".repeat(level)}`;
        const entries = Object.keys(value).map((key) => ` ${indent}  ${key}: ${inner(value[key])}`).join(",");
        const text = `{${entries && `${entries} `}${indent}}`;
        return text.length < options.reduceStringLength ? text.replaceAll("\n", "").replaceAll("  ", "") : text;
    }

    function formatContents(value, level) {
        const inner = (item) => formatValue(item, level + 1);
        if (Array.isArray(value)) return formatArray(value, inner);
        if (value instanceof RegExp || value instanceof Error) return String(value);
        if (value instanceof Float64Array) return `Float64Array(1) [ ${value} ]`;
        if (value instanceof BigInt64Array) return `BigInt64Array(1) [ ${value}n ]`;
        if (value instanceof Map) return formatMap(value, inner);
        if (value instanceof Promise) return `Promise {${inner(value)}}`;
        return formatRecord(value, inner, level);
    }

    function formatObject(value, level) {
        if (enclosing.includes(value)) return `[Circular *${circular.indexOf(value) + 1 || circular.push(value)}]`;
        if (level > options.depth) return Array.isArray(value) ? "[Array]" : "[Object]";
        enclosing.push(value);
        const text = formatContents(value, level);
        enclosing.pop();
        return text;
    }

    function formatValue(value, level) {
        const limit = options.maxStringLength;
        switch (typeof value) {
            case "string": return formatText(value, limit);
            case "bigint": return `${value}n`;
            case "function": return formatFunction(value);
            case "object": return value === null ? "null" : formatObject(value, level);
            default: return Object.is(value, -0) ? "-0" : String(value);
        }
    }

    return formatValue(root, 0);
};

globalThis.console = {
    stdout() {
        throw new Error("When invoke console stuff, you should be set a stdout of platform to console.stdout.");
    },
    print(level, ...items) {
        console.stdout(level, items.map((item) => globalThis.format(item)).join(", "));
    },
};
// A text alone is what most lines are, and it needs no more than its quotes and cut.
for (const level of ["log", "debug", "info", "warn", "error"])
    console[level] = (...items) =>
        items.length === 1 && typeof items[0] === "string"
            ? console.stdout(level, formatText(items[0], maxStringLength))
            : console.print(level, ...items);
})();
)js";

ConvertibleWithJavascript stdOut(const JSArguments& arguments) {
    // `info` and `log` share one logger function. The table holds member pointers, so it can be
    // constant while the logger is looked up at each call.
    static constexpr std::pair<const char*, void (CoreLogger::*)(const QString&)> writers[] = {
        {"debug", &CoreLogger::debug}, {"warn", &CoreLogger::warn}, {"error", &CoreLogger::error},
        {"info", &CoreLogger::log},    {"log", &CoreLogger::log},
    };
    const auto level = arguments[0].toString();
    const auto message = arguments[1].toString();
    // An empty optional equals no name, so a level that could not be read writes nothing, as does
    // an unknown one. The names differ, so at most one entry matches and the loop needs no break.
    for (const auto& [name, write] : writers)
        if (level == name && message)
            std::invoke(write, *logger(), *message);
    return {};
}

} // namespace

void setup(JSContext& context) {
    // A failure here is logged by the context, not thrown, so the next step has to check what it
    // finds.
    context.evaluateScript(consolePrelude);
    // The level functions look up `console.stdout` at each call, so setting the property now is
    // enough for them to reach the native function.
    if (const auto console = context.globalObject().property("console"))
        console->setProperty("stdout", JSFunction(context, "stdout", 2, stdOut));
}

} // namespace kestrelon::JSConsole
