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
// it. Only the variables that take part in a reference get a node, each under a number of its own: those whose text
// holds "var(--", which are added first, and the other texts once a reference finds them in the theme. A node refers
// to its variable by its place in the theme, whose name and written text stay there: it keeps a text of its own only
// once its references are replaced, so that a theme of a hundred thousand links costs a few dozen bytes for each.
class ReferenceResolver {
public:
    explicit ReferenceResolver(const QJsonObject& variables) : variables_(variables), first_(variables.constBegin()) {}

    // Holds the variable at that place in the theme, a text with "var(--" in it, before any is resolved.
    void add(qsizetype place) {
        if (numbers_.empty())
            numbers_.assign(std::size_t(variables_.size()), noNode);
        numbers_[std::size_t(place)] = qint32(nodes_.size());
        nodes_.push_back({.place = qint32(place)});
    }

    // How many were added, numbered from 0 in the order of adding. Room is made for a few more, the texts that they
    // refer to, so that a theme of long chains is never moved as a whole.
    qint32 numberAdded() {
        nodes_.reserve(nodes_.size() + nodes_.size() / 8 + 16);
        return qint32(nodes_.size());
    }

    // Where the variable of a node is in the theme.
    qint32 place(qint32 number) const { return nodes_[std::size_t(number)].place; }

    // The texts that the nodes' references made, each once.
    std::vector<QString> takeTexts() { return std::exchange(texts_, {}); }

    // Which of `texts` a variable that was added came to, when that differs from its written one. Nothing when it is
    // the same, runs into a cycle, grows too long or refers to a variable that does.
    std::optional<qint32> changed(qint32 first) {
        stack_.assign(1, first);
        while (!stack_.empty()) {
            const qint32 top = stack_.back();
            if (nodes_[std::size_t(top)].state == State::resolved || nodes_[std::size_t(top)].state == State::failed) {
                stack_.pop_back();
                continue;
            }
            nodes_[std::size_t(top)].state = State::resolving;
            const std::size_t depth = stack_.size();
            const bool isCyclic = pushTargets(top);
            if (stack_.size() > depth && !isCyclic)
                continue;
            stack_.resize(depth - 1);
            finish(top, isCyclic);
        }
        const Node& entry = nodes_[std::size_t(first)];
        return entry.text != asWritten ? std::optional(entry.text) : std::nullopt;
    }

private:
    enum class State : quint8 { unseen, waiting, resolving, resolved, failed };

    // Stands for a variable that is missing or no text, a reference to which stops a pass.
    static constexpr qint32 noNode = -1;
    // Stands for a text that is as written.
    static constexpr qint32 asWritten = -1;

    // A reference in a text, to the node of that number or to `noNode`.
    struct Link {
        qint32 start;
        qint32 length;
        qint32 target;
    };

    struct Node {
        // Where the variable is in the theme.
        qint32 place;
        // Where the references of the written text are in `links_`, once they are found.
        qint32 firstLink = -1;
        qint32 linkCount = 0;
        // Which of `texts_` it resolved to, when that differs from the written text, which is otherwise read from the
        // theme.
        qint32 text = asWritten;
        State state = State::unseen;
        // Whether the resolved text is longer than any value may grow, so that a reference to it always fails.
        bool isTooLong = false;
    };

    QString written(const Node& node) const { return (first_ + node.place)->toString(); }

    // The number of the variable's node, which is made when it is new.
    qint32 node(QStringView name) {
        const auto found = variables_.constFind(name);
        if (found == variables_.constEnd() || !found->isString())
            return noNode;
        if (numbers_.empty())
            numbers_.assign(std::size_t(variables_.size()), noNode);
        qint32& number = numbers_[std::size_t(found - first_)];
        if (number == noNode) {
            number = qint32(nodes_.size());
            nodes_.push_back({.place = qint32(found - first_)});
        }
        return number;
    }

    void finish(qint32 number, bool isCyclic) {
        const QString writtenText = isCyclic ? QString() : written(nodes_[std::size_t(number)]);
        auto result = isCyclic ? std::nullopt : substituted(number, writtenText);
        Node& done = nodes_[std::size_t(number)];
        done.state = result ? State::resolved : State::failed;
        if (!result)
            return;
        done.isTooLong = result->size() > maxThemeValueLength;
        if (*result == writtenText)
            return;
        // A text that is all one reference comes to its target's text, which is then shared.
        if (lastWhole_ != asWritten && result->isSharedWith(texts_[std::size_t(lastWhole_)])) {
            done.text = lastWhole_;
            return;
        }
        done.text = qint32(texts_.size());
        texts_.push_back(*std::move(result));
    }

    // Appends the references in the text, from the right, as a pass replaces them, so that the ranges of the earlier
    // ones stay valid.
    void appendLinks(const QString& text, std::vector<Link>& links) {
        const auto first = links.size();
        forEachReference(text, [&](qsizetype start, qsizetype length, QStringView target) {
            links.push_back({qint32(start), qint32(length), node(target)});
        });
        std::reverse(links.begin() + qsizetype(first), links.end());
    }

    // Those of the written text, which are found the first time that they are asked for.
    std::span<const Link> writtenLinks(qint32 number) {
        if (nodes_[std::size_t(number)].firstLink < 0) {
            const auto first = qint32(links_.size());
            appendLinks(written(nodes_[std::size_t(number)]), links_);
            nodes_[std::size_t(number)].firstLink = first;
            nodes_[std::size_t(number)].linkCount = qint32(links_.size()) - first;
        }
        const Node& entry = nodes_[std::size_t(number)];
        return std::span(links_).subspan(std::size_t(entry.firstLink), std::size_t(entry.linkCount));
    }

    // Puts the targets that a pass over the variable's written text will look up, and that are not resolved yet,
    // onto the stack. Returns whether one of them is on its way through the stack already, or failed.
    bool pushTargets(qint32 number) {
        for (const Link& link : writtenLinks(number)) {
            if (link.target == noNode)
                break;
            Node& entry = nodes_[std::size_t(link.target)];
            if (entry.state == State::resolving || entry.state == State::failed)
                return true;
            if (entry.state == State::unseen || entry.state == State::waiting) {
                entry.state = State::waiting;
                stack_.push_back(link.target);
            }
        }
        return false;
    }

    // One pass over the text, which stops at the first reference, from the right, to a variable that is missing or
    // no text. Nothing when a target is not resolved or the text would grow too long, which is known before the
    // target's text is read.
    std::optional<bool> replacedOnce(QString& text, std::span<const Link> links) {
        bool hasReplaced = false;
        for (const Link& link : links) {
            if (link.target == noNode)
                break;
            const Node& target = nodes_[std::size_t(link.target)];
            if (target.state != State::resolved || target.isTooLong)
                return std::nullopt;
            const QString targetText = target.text != asWritten ? texts_[std::size_t(target.text)] : written(target);
            if (text.size() - link.length + targetText.size() > maxThemeValueLength)
                return std::nullopt;
            lastWhole_ = link.length == text.size() ? target.text : asWritten;
            if (link.length == text.size())
                text = targetText;
            else
                text.replace(link.start, link.length, targetText);
            hasReplaced = true;
        }
        return hasReplaced;
    }

    // Passes over the variable's written text until one replaces nothing. Every target of the written text is
    // resolved by now.
    std::optional<QString> substituted(qint32 number, const QString& writtenText) {
        QString text = writtenText;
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
    QJsonObject::const_iterator first_;
    // The node of each place in the theme, or `noNode`; made when the first node is.
    std::vector<qint32> numbers_;
    std::vector<Node> nodes_;
    std::vector<Link> links_;
    std::vector<Link> passLinks_;
    std::vector<qint32> stack_;
    std::vector<QString> texts_;
    // The text that the last replacement put in whole, if one of `texts_`.
    qint32 lastWhole_ = asWritten;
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
    qsizetype place = 0;
    for (auto it = variables.begin(); it != variables.end(); ++it, ++place) {
        if (it->isString() && it->toString().contains(referenceOpening))
            resolver.add(place);
    }
    const qint32 count = resolver.numberAdded();
    std::vector<qint32> texts(std::size_t(count), -1);
    std::size_t changed = 0;
    for (qint32 number = 0; number < count; ++number) {
        if (const auto text = resolver.changed(number)) {
            texts[std::size_t(number)] = *text;
            ++changed;
        }
    }
    ReplacedThemeTexts replaced;
    replaced.entries_.reserve(changed);
    for (qint32 number = 0; number < count; ++number) {
        if (texts[std::size_t(number)] >= 0)
            replaced.entries_.push_back({resolver.place(number), texts[std::size_t(number)]});
    }
    replaced.texts_ = resolver.takeTexts();
    return replaced;
}

const QString* ReplacedThemeTexts::find(qsizetype place) const {
    const auto found = std::ranges::lower_bound(entries_, place, {}, &Entry::place);
    return found != entries_.end() && found->place == place ? &texts_[std::size_t(found->text)] : nullptr;
}

QHash<QString, QString> ReplacedThemeTexts::byName(const QJsonObject& variables) const {
    QHash<QString, QString> texts;
    for (const Entry& entry : entries_)
        texts.insert((variables.constBegin() + entry.place).key(), texts_[std::size_t(entry.text)]);
    return texts;
}

QJsonObject resolveVarReferences(const QJsonObject& variables) {
    QJsonObject resolved = variables;
    const QHash<QString, QString> replaced = replacedVarReferences(variables).byName(variables);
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
        const auto written = written_.constFind(name);
        const QString* replaced =
            written != written_.constEnd() ? replaced_.find(written - written_.constBegin()) : nullptr;
        const QJsonValue value = replaced                         ? QJsonValue(*replaced)
                                 : written != written_.constEnd() ? QJsonValue(*written)
                                                                  : QJsonValue(QJsonValue::Undefined);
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
