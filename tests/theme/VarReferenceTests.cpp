// The resolver of var() references against the one that it replaced, kept here as it was, over hand-made and generated
// themes: the faster one must give the same texts for every theme, with its cycles, missing targets, limits and the
// odd references that a replacement forms.

#include "harness/Harness.h"
#include "theme/ThemeValues.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <random>

namespace kestrelon {
namespace {

using namespace test;

// The resolver of December 2026, unchanged but for its names.
namespace previous {

// Covers a whole reference within a text, from the v to the closing bracket. In "1 var(--b)" it
// starts at 2, has length 8 and its target is --b, dashes included, so that the target can be
// looked up as it stands.
struct Reference {
    qsizetype start;
    qsizetype length;
    QString target;
};

// ASCII only: QChar::isLetter() would also take é, and var(--é) must stay unread even where a
// variable has that name.
bool isNameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// The references come last first. Whoever replaces them in this order leaves the positions of
// those still to come valid, since a replacement moves only what stands behind it.
std::vector<Reference> referencesIn(const QString& text) {
    static constexpr QStringView opening(u"var(--");
    std::vector<Reference> references;
    // The search goes on one character after a start that failed, which finds the inner reference
    // of var(--var(--c)) at 6.
    for (qsizetype start = text.indexOf(opening); start >= 0; start = text.indexOf(opening, start + 1)) {
        qsizetype end = start + opening.size();
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        // Rejects an empty name, a text that ends before the bracket and a name followed by
        // anything else, such as the comma of a fallback.
        if (end == start + opening.size() || end == text.size() || text[end] != u')')
            continue;
        references.push_back(
            {start, end + 1 - start, "--" + text.sliced(start + opening.size(), end - start - opening.size())});
        start = end;
    }
    std::ranges::reverse(references);
    return references;
}

// Resolves depth first and keeps each result. resolved() holds a stack of names; pushTargets()
// puts the targets of the top one above it, and once these are finished substituted() builds its
// text from theirs. Results stay in entries_ for later calls. The stack is a vector instead of
// recursion, so a chain of thousands of links cannot exhaust the call stack. The variables are
// held by reference and must outlive the resolver.
class ReferenceResolver {
public:
    explicit ReferenceResolver(const QJsonObject& variables) : variables_(variables) {}

    // Gives nothing for a cycle, for a variable that leads into one and for a text grown too long.
    // The name must belong to a string: any other would resolve to an empty text.
    std::optional<QString> resolved(const QString& name) {
        std::vector<QString> stack{name};
        while (!stack.empty()) {
            // A copy, because pushing targets may move the strings of the stack and the name is
            // still needed after its place is removed.
            const QString top = stack.back();
            const State state = entries_[top].state;
            if (state == State::resolved || state == State::failed) {
                stack.pop_back();
                continue;
            }
            entries_[top].state = State::resolving;
            const std::size_t depth = stack.size();
            const bool isCyclic = pushTargets(stack);
            // With targets above it the name stays where it is and is visited again after them;
            // then nothing is left to push and its text can be built.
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
    // A name is waiting once pushed and resolving once visited, so meeting a resolving one again
    // means a cycle. If --ping and --pong name each other, --pong meets --ping still resolving and
    // fails, then --ping fails because --pong has.
    enum class State { unseen, waiting, resolving, resolved, failed };

    struct Entry {
        State state = State::unseen;
        QString text;
    };

    std::optional<QString> text(const QString& name) const {
        const auto found = variables_.constFind(name);
        return found != variables_.constEnd() && found->isString() ? std::optional(found->toString()) : std::nullopt;
    }

    bool pushTargets(std::vector<QString>& stack) {
        // Goes no further than the first target that is missing, as substituted() stops there too:
        // a cycle in front of a missing target does no harm.
        for (const auto& reference : referencesIn(text(stack.back()).value_or(QString()))) {
            const QString& target = reference.target;
            if (!text(target))
                break;
            Entry& entry = entries_[target];
            if (entry.state == State::resolving || entry.state == State::failed)
                return true;
            // Names dropped from the stack after a cycle still say waiting, so they have to be
            // pushed again like unseen ones.
            if (entry.state == State::unseen || entry.state == State::waiting) {
                entry.state = State::waiting;
                stack.push_back(target);
            }
        }
        return false;
    }

    std::optional<QString> substituted(QString text) const {
        // A replacement can complete a reference across its edges, so passes repeat until one
        // replaces nothing. With --a as v and --b as ar(--a), var(--a)var(--b) becomes var(--a) in
        // the first pass and v in the second.
        for (bool hasReplaced = true; std::exchange(hasReplaced, false);) {
            for (const auto& reference : referencesIn(text)) {
                const QString& target = reference.target;
                if (!this->text(target))
                    break;
                const auto found = entries_.find(target);
                // A reference formed only by replacing was never pushed, so its target may be
                // unfinished or unseen; the text is then given up whole.
                if (found == entries_.end() || found->state != State::resolved)
                    return std::nullopt;
                text.replace(reference.start, reference.length, found->text);
                // Checked after each replacement, so that doubling texts stop early. A long text
                // in which nothing is replaced is not measured.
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

QJsonObject replacedVarReferences(const QJsonObject& variables) {
    static constexpr QStringView opening(u"var(--");
    // One resolver serves all names in key order, so finished results are reused, and what was
    // finished earlier can decide whether a reference formed by replacing finds its target.
    ReferenceResolver resolver(variables);
    QJsonObject replaced;
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (!it->isString() || !it->toString().contains(opening))
            continue;
        // A text may resolve to itself, as var(--missing) does, and is then no change.
        if (const auto text = resolver.resolved(it.key()); text && *text != it->toString())
            replaced.insert(it.key(), *text);
    }
    return replaced;
}

} // namespace previous

// A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// at the first theme that differs.
void expectSameAsBefore(const QJsonObject& variables) {
    const QJsonObject expected = previous::replacedVarReferences(variables);
    QHash<QString, QString> expectedTexts;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        expectedTexts.insert(it.key(), it->toString());
    ASSERT_EQ(replacedVarReferences(variables).byName(variables), expectedTexts)
        << QJsonDocument(variables).toJson().toStdString();
    QJsonObject resolved = variables;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        resolved.insert(it.key(), it.value());
    ASSERT_EQ(resolveVarReferences(variables), resolved);
}

TEST(VarReferences, TrickyThemesResolveAsBefore) {
    const char* themes[] = {
        R"css({})css",
        R"css({"--a": "var(--b)", "--b": "2px"})css",
        R"css({"--z": "var(--b)", "--b": "var(--c)", "--c": "#fff"})css",
        R"css({"--a": "var(--b) var(--c)", "--b": "1px", "--c": "2px"})css",
        R"css({"--a": "var(--x, red)", "--x": "1px"})css",
        R"css({"--a": "var(--n)", "--n": 4, "--b": "var(--t)", "--t": true, "--c": "var(--o)", "--o": {"x": 1}})css",
        R"css({"--a": "var(--x) var(--missing)", "--x": "1px"})css",
        R"css({"--a": "var(--missing) var(--x)", "--x": "1px"})css",
        R"css({"--self": "var(--self)", "--double": "var(--double) var(--double)"})css",
        R"css({"--ping": "var(--pong)", "--pong": "1 var(--ping)", "--user": "var(--ping)", "--after": "var(--user)"})css",
        R"css({"--a": "var(--ping) var(--ok)", "--ok": "1px", "--ping": "var(--pong)", "--pong": "var(--ping)"})css",
        R"css({"--a": "var(--ok) var(--missing) var(--ping)", "--ok": "1", "--ping": "var(--ping)"})css",
        // A replacement forms a reference that the written text did not hold.
        R"css({"--a": "var(--b)c)", "--b": "var(--", "--c": "done"})css",
        R"css({"--z": "var(--b)c)", "--b": "var(--", "--c": "done"})css",
        R"css({"--a": "var(--b)c)", "--b": "var(--", "--c": "var(--d)", "--d": "1"})css",
        R"css({"--a": "var(--b)x)", "--b": "var(--c", "--cx": "found"})css",
        R"css({"--a": "var(--b)x)", "--b": "var(--c", "--cx": "var(--a)"})css",
        R"css({"--a": "var(--b)a)", "--b": "var(--"})css",
        R"css({"--a": "v", "--b": "ar(--a)", "--c": "var(--a)var(--b)", "--d": "var(--c)"})css",
        R"css({"--a": "var(--b)var(--c)", "--b": "var(", "--c": "--e)", "--e": "E"})css",
        R"css({"--a": "var(--b)var(--c)", "--b": "var(", "--c": "--a)"})css",
        R"css({"--e": "var(--b)var(--c)", "--b": "var(", "--c": "--e)"})css",
        R"css({"--odd": "var(--) var(--var(--c)) xvar(--c)var(--c-)", "--c": "2px", "--c-": "3px"})css",
        R"css({"--a": "var(--b", "--b": "1"})css",
        R"css({"--a": "var(--b)", "--b": ""})css",
        R"css({"--a": "var(--b)", "--b": "var(--c)", "--c": "var(--d)", "--d": "var(--b)"})css",
        R"css({"--a": "var(--b)", "--b": "var(--c) var(--missing)", "--c": "1"})css",
        R"css({"--a": "var(--b)", "--b": "var(--missing) var(--c)", "--c": "1"})css",
        R"css({"--a": "var(--a-b)", "--a-b": "var(--a_b)", "--a_b": "1", "--A": "var(--a)"})css",
        R"css({"--a": "var(--é)", "--é": "1", "--b": "var(--x y)", "--x y": "1"})css",
        R"css({"a": "var(--b)", "--b": "var(--a)", "--a": "var(--b)"})css",
        R"css({"--a": "var(--b)var(--b)var(--b)var(--b)", "--b": "var(--c)var(--c)var(--c)var(--c)", "--c": "0123456789"})css",
        R"css({"--a": "var(--b)", "--b": "var(--a", "--c": "var(--b))"})css",
        R"css({"--a": "var(--c)", "--b": "var(--a)", "--c": "var(--b)var(--d)", "--d": "x"})css",
        R"css({"--1": "var(--2)", "--2": "var(--3)", "--3": "var(--1", "--4": "var(--2))"})css",
    };
    for (const char* theme : themes)
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore(json(theme).toObject())) << theme;
}

TEST(VarReferences, LengthLimitsResolveAsBefore) {
    for (const qsizetype length : {maxThemeValueLength - 1, maxThemeValueLength, maxThemeValueLength + 1}) {
        const QString whole(length, u'x');
        const QString half(length / 2, u'y');
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore({{"--a", "var(--b)"}, {"--b", whole}}));
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore({{"--a", "var(--b)var(--b)"}, {"--b", half}}));
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore({{"--a", "1var(--b)"}, {"--b", half + half}}));
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore({{"--a", whole + "var(--b)"}, {"--b", ""}}));
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore({{"--a", whole + "var(--missing)"}}));
        ASSERT_NO_FATAL_FAILURE(
            expectSameAsBefore({{"--a", "var(--b)"}, {"--b", "var(--c)var(--c)"}, {"--c", QString(length / 4, 'z')}}));
    }
    QJsonObject doubling{{"--v100", "ha"}};
    for (int i = 101; i < 160; ++i)
        doubling.insert(QString("--v%1").arg(i), QString("var(--v%1)var(--v%1)").arg(i - 1));
    ASSERT_NO_FATAL_FAILURE(expectSameAsBefore(doubling));
}

TEST(VarReferences, LongChainsResolveAsBefore) {
    for (const bool hasCycle : {false, true}) {
        QJsonObject chain{{"--accent", "1px var(--v0)"}};
        for (int index = 0; index < 2000; ++index)
            chain.insert(QString("--v%1").arg(index), QString("var(--v%1)").arg(index + 1));
        // The cycle holds --v700 to --v2000; --accent and the links before 700 only lead into it
        // and must stay unresolved too.
        chain.insert("--v2000", hasCycle ? "var(--v700)" : "#FF0000");
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore(chain));
    }
}

// Pieces that make references, broken ones and ones that a replacement completes, over a few names, so that most
// references hit.
QJsonObject generatedTheme(std::mt19937& random) {
    // The last three can never be targets: one has no name after the dashes, one has no dashes and
    // one has a letter beyond ASCII.
    static const QStringList names{"--a", "--b", "--c", "--d", "--e", "--ab", "--a-b", "--b_", "--", "a", "--é"};
    static const QStringList pieces{"var(--a)",      "var(--b)",   "var(--c)",  "var(--d)", "var(--e)",
                                    "var(--ab)",     "var(--a-b)", "var(--b_)", "var(--é)", "var(--",
                                    "var(",          "--",         "a",         "b",        ")",
                                    "var(--a, 1px)", " ",          "1px",       "#fff",     "var(--missing)",
                                    "var(--n)",      "var(--)"};
    const auto pick = [&random](qsizetype count) {
        return std::uniform_int_distribution<qsizetype>(0, count - 1)(random);
    };
    QJsonObject theme;
    const qsizetype count = pick(names.size()) + 1;
    for (qsizetype index = 0; index < count; ++index) {
        const QString& name = names[pick(names.size())];
        switch (pick(12)) {
        case 0:
            theme.insert(name, double(pick(3)));
            break;
        case 1:
            // The reference inside the list must be neither replaced nor followed.
            theme.insert(name, pick(2) == 0 ? QJsonValue(true) : QJsonValue(QJsonArray{"var(--a)"}));
            break;
        case 2:
            theme.insert(name, QString(pick(3) * 1500 + 1, u'x') + "var(--a)");
            break;
        default: {
            QString text;
            for (qsizetype piece = pick(6); piece >= 0; --piece)
                text += pieces[pick(pieces.size())];
            theme.insert(name, text);
        }
        }
    }
    if (pick(2) == 0)
        theme.insert("--n", 3);
    return theme;
}

TEST(VarReferences, GeneratedThemesResolveAsBefore) {
    // The fixed seed makes a failing round repeatable with the same standard library. Each round
    // depends on all the draws before it, so a round cannot be run alone from the seed.
    std::mt19937 random(2026);
    int changed = 0;
    for (int round = 0; round < 20'000; ++round) {
        const QJsonObject theme = generatedTheme(random);
        ASSERT_NO_FATAL_FAILURE(expectSameAsBefore(theme)) << round;
        changed += previous::replacedVarReferences(theme).isEmpty() ? 0 : 1;
    }
    // The themes reach the rules: many have references that resolve.
    EXPECT_GT(changed, 2'000);
}

} // namespace
} // namespace kestrelon
