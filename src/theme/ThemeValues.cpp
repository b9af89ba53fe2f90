#include "theme/ThemeValues.h"

#include "support/NumberParsing.h"
#include "support/Whitespace.h"
#include "theme/Colors.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>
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
// once its references are replaced, so that a theme of a hundred thousand links costs a few dozen bytes for each. The
// nodes are found by the hashes of their names, in a table of their numbers; only a missing variable's name is copied.
class ReferenceResolver {
public:
    // `places` are those of the variables whose text holds "var(--", in their order, which are numbered from 0 so.
    // Room is made for a few more, the texts that they refer to, so that a theme of long chains is never moved whole.
    ReferenceResolver(const QJsonObject& variables, const std::vector<qint32>& places)
        : variables_(variables), first_(variables.constBegin()), given_(qint32(places.size())) {
        const std::size_t room = places.size() + places.size() / 8 + 16;
        nodes_.reserve(room);
        slots_.assign(std::bit_ceil(2 * room), noNode);
        for (const qint32 place : places)
            added({.place = place, .hash = hashOf((first_ + place).key())});
    }

    // Resolves each of those given, and then lets go of all but what `forEachChanged` and `takeTexts` give. Returns
    // how many of them changed.
    std::size_t resolveAll() {
        std::size_t count = 0;
        for (qint32 number = 0; number < given_; ++number)
            count += changed(number) ? 1 : 0;
        slots_ = {};
        missingNames_ = {};
        links_ = {};
        passLinks_ = {};
        stack_ = {};
        return count;
    }

    // Calls `found(place, text)` for each of those given whose text changed, in their order, with the number of its
    // text among `takeTexts()`.
    template <class Found>
    void forEachChanged(const Found& found) const {
        for (qint32 number = 0; number < given_; ++number) {
            if (const Node& entry = nodes_[std::size_t(number)]; entry.text != asWritten)
                found(entry.place, entry.text);
        }
    }

    // The texts that the references made, each once.
    std::vector<QString> takeTexts() { return std::exchange(texts_, {}); }

private:
    // Whether a variable that was given comes to a text other than its written one. Not when it runs into a cycle,
    // grows too long or refers to a variable that does.
    bool changed(qint32 first) {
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
        return nodes_[std::size_t(first)].text != asWritten;
    }

    enum class State : quint8 { unseen, waiting, resolving, resolved, failed };

    // Marks an empty slot of the table.
    static constexpr qint32 noNode = -1;
    // Stands for a text that is as written.
    static constexpr qint32 asWritten = -1;

    // A reference in a text, to the node of that number.
    struct Link {
        qint32 start;
        qint32 length;
        qint32 target;
    };

    struct Node {
        // Where the variable is in the theme, or for a missing one -1 less its number among `missingNames_`.
        qint32 place;
        quint32 hash;
        // Where the references of the written text are in `links_`, once they are found.
        qint32 firstLink = -1;
        qint32 linkCount = 0;
        // Which of `texts_` it resolved to, when that differs from the written text, which is otherwise read from the
        // theme.
        qint32 text = asWritten;
        State state = State::unseen;
        // Whether the variable is a text; a reference to one that is missing or no text stops a pass.
        bool isText = true;
        // Whether the resolved text is longer than any value may grow, so that a reference to it always fails.
        bool isTooLong = false;
    };

    QString written(const Node& node) const { return (first_ + node.place)->toString(); }

    static quint32 hashOf(QStringView name) { return quint32(qHash(name)); }

    QString name(const Node& node) const {
        return node.place >= 0 ? (first_ + node.place).key() : missingNames_[std::size_t(-1 - node.place)];
    }

    // Puts the node into the table, which is kept at most half full.
    qint32 added(const Node& node) {
        const auto number = qint32(nodes_.size());
        nodes_.push_back(node);
        if (2 * nodes_.size() > slots_.size()) {
            slots_.assign(2 * slots_.size(), noNode);
            for (qint32 each = 0; each < qint32(nodes_.size()); ++each)
                slots_[freeSlot(nodes_[std::size_t(each)].hash)] = each;
        } else {
            slots_[freeSlot(node.hash)] = number;
        }
        return number;
    }

    std::size_t freeSlot(quint32 hash) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = hash & mask;
        while (slots_[at] != noNode)
            at = (at + 1) & mask;
        return at;
    }

    // The number of the variable's node, which is made when it is new.
    qint32 node(QStringView name) {
        const quint32 hash = hashOf(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at] != noNode; at = (at + 1) & mask) {
            const qint32 number = slots_[at];
            if (nodes_[std::size_t(number)].hash == hash && this->name(nodes_[std::size_t(number)]) == name)
                return number;
        }
        const auto found = variables_.constFind(name);
        if (found != variables_.constEnd())
            return added({.place = qint32(found - first_), .hash = hash, .isText = found->isString()});
        missingNames_.push_back(name.toString());
        return added({.place = -qint32(missingNames_.size()), .hash = hash, .isText = false});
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
            Node& entry = nodes_[std::size_t(link.target)];
            if (!entry.isText)
                break;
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
            const Node& target = nodes_[std::size_t(link.target)];
            if (!target.isText)
                break;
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
    qint32 given_;
    // The number of each node under the hash of its name, from which it is found by the next free slot.
    std::vector<qint32> slots_;
    std::vector<QString> missingNames_;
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
    std::vector<qint32> places;
    qint32 place = 0;
    for (auto it = variables.begin(); it != variables.end(); ++it, ++place) {
        if (it->isString() && it->toString().contains(referenceOpening))
            places.push_back(place);
    }
    ReplacedThemeTexts replaced;
    if (places.empty())
        return replaced;
    ReferenceResolver resolver(variables, std::exchange(places, {}));
    auto table = std::make_shared<ReplacedThemeTexts::Table>();
    table->entries.reserve(resolver.resolveAll());
    resolver.forEachChanged([&](qint32 at, qint32 text) { table->entries.push_back({at, text}); });
    table->texts = resolver.takeTexts();
    if (!table->entries.empty())
        replaced.table_ = std::move(table);
    return replaced;
}

const QString* ReplacedThemeTexts::find(qsizetype place) const {
    if (!table_)
        return nullptr;
    const auto found = std::ranges::lower_bound(table_->entries, place, {}, &Entry::place);
    return found != table_->entries.end() && found->place == place ? &table_->texts[std::size_t(found->text)] : nullptr;
}

QHash<QString, QString> ReplacedThemeTexts::byName(const QJsonObject& variables) const {
    QHash<QString, QString> texts;
    if (!table_)
        return texts;
    for (const Entry& entry : table_->entries)
        texts.insert((variables.constBegin() + entry.place).key(), table_->texts[std::size_t(entry.text)]);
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
