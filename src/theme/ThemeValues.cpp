#include "theme/ThemeValues.h"

#include "support/NumberParsing.h"
#include "support/Whitespace.h"
#include "theme/Colors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <span>

namespace kestrelon {

namespace {

constexpr QStringView referenceOpening(u"var(--");

bool isNameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// Calls `found(start, length, target)` for each match of "var\(--([\w-]+)\)" from the left, where `target` is the
// name with its "--", which lives while the text does. Found by hand: a theme has thousands of values, and a pattern
// costs more to set up than such a search takes.
template <class Found>
void forEachReference(QStringView text, const Found& found) {
    for (qsizetype start = text.indexOf(referenceOpening); start >= 0;
         start = text.indexOf(referenceOpening, start + 1)) {
        qsizetype end = start + referenceOpening.size();
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        if (end == start + referenceOpening.size() || end == text.size() || text[end] != u')')
            continue;
        const qsizetype name = start + referenceOpening.size() - 2;
        found(start, end + 1 - start, text.sliced(name, end - name));
        start = end;
    }
}

// Resolves each variable once, after the variables that it refers to, so that a theme costs time in proportion to
// its references however long its chains are. A budget per value would let each of a chain's links walk the rest of
// it. Only the variables that take part in a reference are held, each under a number of its own: those whose text
// holds "var(--", which are added first, and the others once a reference finds them in the theme. The others are
// read where they are written.
class ReferenceResolver {
public:
    explicit ReferenceResolver(const QJsonObject& variables) : variables_(variables) {}

    // Holds a variable whose written text has "var(--" in it, before any is resolved and before `numberAdded`.
    void add(const QString& name, const QString& text) {
        nodes_.push_back({.name = name, .isText = true, .text = text});
    }

    // Numbers those that were added, from 0 in the order of adding, and returns how many they are.
    qsizetype numberAdded() {
        numbers_.reserve(qsizetype(nodes_.size()));
        for (qsizetype number = 0; number < qsizetype(nodes_.size()); ++number)
            numbers_.insert(nodes_[number].name, number);
        return qsizetype(nodes_.size());
    }

    const QString& name(qsizetype number) const { return nodes_[number].name; }

    // The text with its references replaced, of a variable that was added, when it differs from the written one.
    // Nothing when it is the same, runs into a cycle, grows too long or refers to a variable that does.
    std::optional<QString> changed(qsizetype first) {
        std::vector<qsizetype> stack{first};
        while (!stack.empty()) {
            const qsizetype top = stack.back();
            if (nodes_[top].state == State::resolved || nodes_[top].state == State::failed) {
                stack.pop_back();
                continue;
            }
            nodes_[top].state = State::resolving;
            const std::size_t depth = stack.size();
            const bool isCyclic = pushTargets(stack);
            if (stack.size() > depth && !isCyclic)
                continue;
            stack.resize(depth - 1);
            const auto result = isCyclic ? std::nullopt : substituted(top);
            Node& done = nodes_[top];
            done.state = result ? State::resolved : State::failed;
            done.isChanged = result && *result != done.text;
            done.text = result.value_or(QString());
        }
        const Node& entry = nodes_[first];
        return entry.isChanged ? std::optional(entry.text) : std::nullopt;
    }

private:
    enum class State { unseen, waiting, resolving, resolved, failed };

    // A reference in a text, to the variable of that number.
    struct Link {
        qsizetype start;
        qsizetype length;
        qsizetype target;
    };

    struct Node {
        QString name;
        // Whether the variable is a text; a reference to one that is missing or no text stops a pass.
        bool isText = false;
        State state = State::unseen;
        bool isChanged = false;
        // As written until it is resolved, then as resolved.
        QString text;
        // Where the references of the written text are in `links_`, once they are found.
        qsizetype firstLink = -1;
        qsizetype linkCount = 0;
    };

    // The number of the variable, which is looked up in the theme when it is new.
    qsizetype node(QStringView name) {
        const auto found = numbers_.constFind(name);
        if (found != numbers_.constEnd())
            return *found;
        const auto value = variables_.constFind(name);
        const bool isText = value != variables_.constEnd() && value->isString();
        return added(name.toString(), isText, isText ? value->toString() : QString());
    }

    // The numbers are held under views of the names that the nodes keep, whose characters stay where they are as
    // the nodes move.
    qsizetype added(const QString& name, bool isText, const QString& text) {
        const auto number = qsizetype(nodes_.size());
        nodes_.push_back({.name = name, .isText = isText, .text = text});
        numbers_.insert(nodes_.back().name, number);
        return number;
    }

    // Appends the references in the text, from the right, as a pass replaces them, so that the ranges of the earlier
    // ones stay valid.
    void appendLinks(const QString& text, std::vector<Link>& links) {
        const auto first = links.size();
        forEachReference(text, [&](qsizetype start, qsizetype length, QStringView target) {
            links.push_back({start, length, node(target)});
        });
        std::reverse(links.begin() + qsizetype(first), links.end());
    }

    std::span<const Link> writtenLinks(qsizetype number) {
        if (nodes_[number].firstLink < 0) {
            const QString text = nodes_[number].text;
            const auto first = qsizetype(links_.size());
            appendLinks(text, links_);
            nodes_[number].firstLink = first;
            nodes_[number].linkCount = qsizetype(links_.size()) - first;
        }
        return std::span(links_).subspan(nodes_[number].firstLink, nodes_[number].linkCount);
    }

    // Puts the targets that a pass over the top variable's written text will look up, and that are not resolved yet,
    // onto the stack. Returns whether one of them is on its way through the stack already, or failed.
    bool pushTargets(std::vector<qsizetype>& stack) {
        for (const Link& link : writtenLinks(stack.back())) {
            Node& entry = nodes_[link.target];
            if (!entry.isText)
                break;
            if (entry.state == State::resolving || entry.state == State::failed)
                return true;
            if (entry.state == State::unseen || entry.state == State::waiting) {
                entry.state = State::waiting;
                stack.push_back(link.target);
            }
        }
        return false;
    }

    // One pass over the text, which stops at the first reference, from the right, to a variable that is missing or
    // no text. Nothing when a target is not resolved or the text grows too long.
    std::optional<bool> replacedOnce(QString& text, std::span<const Link> links) const {
        bool hasReplaced = false;
        for (const Link& link : links) {
            const Node& target = nodes_[link.target];
            if (!target.isText)
                break;
            if (target.state != State::resolved)
                return std::nullopt;
            if (link.length == text.size())
                text = target.text;
            else
                text.replace(link.start, link.length, target.text);
            if (text.size() > maxThemeValueLength)
                return std::nullopt;
            hasReplaced = true;
        }
        return hasReplaced;
    }

    // Passes over the variable's written text until one replaces nothing. Every target of the written text is
    // resolved by now.
    std::optional<QString> substituted(qsizetype number) {
        QString text = nodes_[number].text;
        for (auto hasReplaced = replacedOnce(text, writtenLinks(number)); hasReplaced;) {
            if (!*hasReplaced)
                return text;
            passLinks_.clear();
            appendLinks(text, passLinks_);
            hasReplaced = replacedOnce(text, passLinks_);
        }
        return std::nullopt;
    }

    const QJsonObject& variables_;
    QHash<QStringView, qsizetype> numbers_;
    std::vector<Node> nodes_;
    std::vector<Link> links_;
    std::vector<Link> passLinks_;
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

ReplacedThemeTexts replacedVarReferences(const QJsonObject& variables) {
    ReferenceResolver resolver(variables);
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (!it->isString())
            continue;
        const QString text = it->toString();
        if (text.contains(referenceOpening))
            resolver.add(it.key(), text);
    }
    const qsizetype count = resolver.numberAdded();
    ReplacedThemeTexts replaced;
    for (qsizetype number = 0; number < count; ++number) {
        if (auto text = resolver.changed(number))
            replaced.insert(resolver.name(number), std::move(*text));
    }
    return replaced;
}

QJsonObject resolveVarReferences(const QJsonObject& variables) {
    QJsonObject resolved = variables;
    const ReplacedThemeTexts replaced = replacedVarReferences(variables);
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
        const QJsonValue value = replaced != replaced_.constEnd() ? QJsonValue(*replaced) : written_.value(name);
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
