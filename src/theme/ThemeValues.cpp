#include "theme/ThemeValues.h"

#include "support/NumberParsing.h"
#include "support/Whitespace.h"
#include "theme/Colors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

// One `var(--name)`: where it stands in its text, and the variable that it names.
struct Reference {
    qsizetype start;
    qsizetype length;
    QString target;
};

bool isNameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// The matches of "var\(--([\w-]+)\)", found by hand: a theme has thousands of values, and a pattern costs more to
// set up than such a search takes.
std::vector<Reference> referencesIn(const QString& text) {
    static constexpr QStringView opening(u"var(--");
    std::vector<Reference> references;
    for (qsizetype start = text.indexOf(opening); start >= 0; start = text.indexOf(opening, start + 1)) {
        qsizetype end = start + opening.size();
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        if (end == start + opening.size() || end == text.size() || text[end] != u')')
            continue;
        references.push_back(
            {start, end + 1 - start, "--" + text.sliced(start + opening.size(), end - start - opening.size())});
        start = end;
    }
    // From the right, as a pass replaces them, so that the ranges of the earlier ones stay valid.
    std::ranges::reverse(references);
    return references;
}

// Resolves each variable once, after the variables that it refers to, so that a theme costs time in proportion to
// its references however long its chains are. A budget per value would let each of a chain's links walk the rest of
// it. Only the variables that take part in a reference are held; the others are read where they are written.
class ReferenceResolver {
public:
    explicit ReferenceResolver(const QJsonObject& variables) : variables_(variables) {}

    // The variable's text with its references replaced. Nothing when it runs into a cycle, grows too long or refers
    // to a variable that does.
    std::optional<QString> resolved(const QString& name) {
        std::vector<QString> stack{name};
        while (!stack.empty()) {
            const QString top = stack.back();
            const State state = entries_[top].state;
            if (state == State::resolved || state == State::failed) {
                stack.pop_back();
                continue;
            }
            entries_[top].state = State::resolving;
            const std::size_t depth = stack.size();
            const bool isCyclic = pushTargets(stack);
            if (stack.size() > depth && !isCyclic)
                continue;
            stack.resize(depth - 1);
            const auto text = isCyclic ? std::nullopt : substituted(this->text(top).value_or(QString()));
            entries_[top] = text ? Entry{State::resolved, *text} : Entry{State::failed, {}};
        }
        const Entry& entry = entries_[name];
        return entry.state == State::resolved ? std::optional(entry.text) : std::nullopt;
    }

private:
    enum class State { unseen, waiting, resolving, resolved, failed };

    struct Entry {
        State state = State::unseen;
        QString text;
    };

    // The variable's text as written; nothing when it is missing or no text, for a reference to it stops a pass.
    std::optional<QString> text(const QString& name) const {
        const auto found = variables_.constFind(name);
        return found != variables_.constEnd() && found->isString() ? std::optional(found->toString()) : std::nullopt;
    }

    // Puts the targets that a pass over the top variable's text will look up, and that are not resolved yet, onto
    // the stack. Returns whether one of them is on its way through the stack already, or failed.
    bool pushTargets(std::vector<QString>& stack) {
        for (const auto& reference : referencesIn(text(stack.back()).value_or(QString()))) {
            const QString& target = reference.target;
            if (!text(target))
                break;
            Entry& entry = entries_[target];
            if (entry.state == State::resolving || entry.state == State::failed)
                return true;
            if (entry.state == State::unseen || entry.state == State::waiting) {
                entry.state = State::waiting;
                stack.push_back(target);
            }
        }
        return false;
    }

    // Passes over the text until one replaces nothing; each pass stops at the first reference, from the right, to a
    // variable that is missing or no text. Every target is resolved by now.
    std::optional<QString> substituted(QString text) const {
        for (bool hasReplaced = true; std::exchange(hasReplaced, false);) {
            for (const auto& reference : referencesIn(text)) {
                const QString& target = reference.target;
                if (!this->text(target))
                    break;
                const auto found = entries_.find(target);
                if (found == entries_.end() || found->state != State::resolved)
                    return std::nullopt;
                text.replace(reference.start, reference.length, found->text);
                if (text.size() > maxThemeValueLength)
                    return std::nullopt;
                hasReplaced = true;
            }
        }
        return text;
    }

    const QJsonObject& variables_;
    QHash<QString, Entry> entries_;
};

std::optional<double> parsePixels(const QString& text) {
    static const QRegularExpression pixelPattern(R"(\A(\d+(?:\.\d+)?)px\z)");
    return parseDouble(pixelPattern.match(text).capturedView(1));
}

std::optional<double> scaled(const QString& number, double factor, double divisor = 1) {
    const auto value = parseDouble(number);
    return value ? numericThemeValue(*value / divisor * factor) : std::nullopt;
}

thread_local qsizetype conversionCount = 0;

// One variable as a theme holds it, its numbers cut to `longestLength`.
std::optional<ThemeValue> convertedVariable(const QString& name, const QJsonValue& value,
                                            const std::optional<CssPercentBases>& percentBases) {
    ++conversionCount;
    const auto converted = convertThemeValue(value, name, percentBases);
    const double* number = converted ? std::get_if<double>(&*converted) : nullptr;
    return number ? ThemeValue(std::clamp(*number, -longestLength, longestLength)) : converted;
}

} // namespace

QJsonObject replacedVarReferences(const QJsonObject& variables) {
    static constexpr QStringView opening(u"var(--");
    ReferenceResolver resolver(variables);
    QJsonObject replaced;
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (!it->isString() || !it->toString().contains(opening))
            continue;
        if (const auto text = resolver.resolved(it.key()); text && *text != it->toString())
            replaced.insert(it.key(), *text);
    }
    return replaced;
}

QJsonObject resolveVarReferences(const QJsonObject& variables) {
    QJsonObject resolved = variables;
    const QJsonObject replaced = replacedVarReferences(variables);
    for (auto it = replaced.begin(); it != replaced.end(); ++it)
        resolved.insert(it.key(), it.value());
    return resolved;
}

std::optional<ThemeValue> convertThemeValue(const QJsonValue& value, const std::optional<QString>& name,
                                            const std::optional<CssPercentBases>& percentBases) {
    if (!value.isString())
        return numericThemeValue(value);
    if (const auto color = parseColorExpression(value))
        return *color;
    const QString text = value.toString();
    for (const auto& number : {parsePixels(text), parseCssLength(text, name, percentBases), parseDouble(text)}) {
        if (number)
            return *number;
    }
    return text;
}

qsizetype themeVariablesConverted() {
    return conversionCount;
}

const ThemeValue* WrittenThemeVariables::find(const QString& name) const {
    auto found = converted_.find(name);
    if (found == converted_.end()) {
        const auto replaced = replaced_.constFind(name);
        const QJsonValue value = replaced != replaced_.constEnd() ? *replaced : written_.value(name);
        found = converted_.insert(name, convertedVariable(name, value, percentBases_));
    }
    return *found ? &**found : nullptr;
}

std::optional<double> numericThemeValue(const QJsonValue& value) {
    return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<double> parseCssLength(const QString& text, const std::optional<QString>& name,
                                     const std::optional<CssPercentBases>& percentBases) {
    const QString length = trimmedOfBlanks(text);
    if (length.endsWith("em"))
        return scaled(length.chopped(length.endsWith("rem") ? 3 : 2), cssRootFontSize);
    const auto base = name && length.endsWith('%') ? percentBase(*name, percentBases) : std::nullopt;
    return base ? scaled(length.chopped(1), *base, 100) : std::nullopt;
}

std::optional<double> percentBase(const QString& variable, const std::optional<CssPercentBases>& percentBases) {
    static const QStringList fontSizeVariableNames{"--font-size-small", "--font-size-base", "--font-size-large",
                                                   "--font-size-extra-large"};
    static const QStringList viewportSizeVariableNames{
        "--modal-width",        "--modal-max-height", "--popover-width",  "--popover-max-height", "--tooltip-max-width",
        "--tooltip-max-height", "--checklist-width",  "--quillbay-width", "--quillbay-height",    "--spotlight-width"};

    if (fontSizeVariableNames.contains(variable))
        return percentBases ? percentBases->rootFontSize : cssRootFontSize;
    if (!percentBases)
        return std::nullopt;
    if (!viewportSizeVariableNames.contains(variable))
        return percentBases->containerWidth;
    return variable.contains("height") ? percentBases->viewportHeight : percentBases->viewportWidth;
}

double containerWidth(std::optional<FormFactorType> formFactorType, const WrittenThemeVariables& variables,
                      double fallback) {
    static const QMap<std::optional<FormFactorType>, QString> widthVariables{
        {FormFactorType::modal, "--modal-width"},
        {FormFactorType::popover, "--popover-width"},
        {FormFactorType::tooltip, "--tooltip-max-width"},
    };
    if (!widthVariables.contains(formFactorType))
        return fallback;
    const double width = themeValue<double>(variables, widthVariables[formFactorType]).value_or(0);
    return width > 0 ? std::min(width, fallback) : fallback;
}

} // namespace kestrelon
