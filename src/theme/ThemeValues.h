#pragma once

#include "model/FormFactorEnums.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>

#include <memory>
#include <variant>
#include <vector>

namespace kestrelon {

// Points per rem and per em.
inline constexpr double cssRootFontSize = 16;

// No real theme value is longer. The grammars stop here, which bounds their time and memory.
inline constexpr qsizetype maxThemeValueLength = 4096;

// Beyond any window. A wilder length is cut to this, so that sums of lengths still fit a widget's integer frame.
inline constexpr double longestLength = 10'000;

// What percentages refer to, in points.
struct CssPercentBases {
    double viewportWidth = 0;
    double viewportHeight = 0;
    double containerWidth = 0;
    double rootFontSize = cssRootFontSize;

    bool operator==(const CssPercentBases&) const = default;
};

// The texts of the variables whose var() references were replaced, as `replacedVarReferences` finds them: each under
// the variable's place in the object that it was found in, and a text that several of them came to share kept once, as
// all the links of a chain come to the text at its end.
class ReplacedThemeTexts {
public:
    // The text of the variable at that place, or null when its references were not replaced.
    const QString* find(qsizetype place) const;
    bool isEmpty() const { return !table_; }
    // By name, with the variables that they were found in.
    QHash<QString, QString> byName(const QJsonObject& variables) const;

private:
    friend ReplacedThemeTexts replacedVarReferences(const QJsonObject& variables);

    struct Entry {
        qint32 place;
        qint32 text;
    };

    struct Table {
        // In the order of the places.
        std::vector<Entry> entries;
        std::vector<QString> texts;
    };

    // Shared by the copies: a prepared theme is copied with every render and every look resolved from it, and the
    // table of a theme of many references would be copied each time.
    std::shared_ptr<const Table> table_;
};

// A CSS value after conversion. A number is always finite.
using ThemeValue = std::variant<double, QColor, QString>;

// A theme's variables by name, such as "--layout-gap", as written. Each is converted when it is first read, as
// `convertThemeValue` does, its numbers cut to `longestLength`; one that is neither a number nor a text is missing. A
// theme may hold a million variables, of which a step reads a few hundred, and the reading is on the main thread. One
// thread at a time.
class WrittenThemeVariables {
public:
    // `replaced` holds the texts of those whose references were replaced, as `replacedVarReferences` gives them for
    // `written`.
    WrittenThemeVariables(QJsonObject written, ReplacedThemeTexts replaced,
                          const std::optional<CssPercentBases>& percentBases)
        : written_(std::move(written)), replaced_(std::move(replaced)), percentBases_(percentBases) {}

    // Null when the variable is missing or converts to nothing.
    const ThemeValue* find(const QString& name) const;

private:
    QJsonObject written_;
    ReplacedThemeTexts replaced_;
    std::optional<CssPercentBases> percentBases_;
    mutable QHash<QString, std::optional<ThemeValue>> converted_;
};

// The variable's value if it is a `T`; one of another kind counts as missing.
template <class T>
std::optional<T> themeValue(const WrittenThemeVariables& variables, const QString& name) {
    const ThemeValue* found = variables.find(name);
    const T* value = found ? std::get_if<T>(found) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

// Replaces each `var(--name)` by that variable's text. A reference to a missing variable stays, with those to its
// left. A value that runs into a cycle or grows too long stays as it was written.
QJsonObject resolveVarReferences(const QJsonObject& variables);
// Only the variables whose text changes, with their new text. A large theme is so never copied, as most of its
// variables refer to none. The names and written texts are read where the theme holds them, and only the texts that
// references change are kept.
ReplacedThemeTexts replacedVarReferences(const QJsonObject& variables);

// The first of these that fits: a number, a colour, a length, a numeric text, the text itself.
std::optional<ThemeValue> convertThemeValue(const QJsonValue& value, const std::optional<QString>& name = {},
                                            const std::optional<CssPercentBases>& percentBases = {});
// How many variables the calling thread has converted so far, for those who watch the cost of a theme.
qsizetype themeVariablesConverted();

std::optional<double> numericThemeValue(const QJsonValue& value);
// A length in rem, em or per cent, as points.
std::optional<double> parseCssLength(const QString& text, const std::optional<QString>& name = {},
                                     const std::optional<CssPercentBases>& percentBases = {});
std::optional<double> percentBase(const QString& variable, const std::optional<CssPercentBases>& percentBases);

// The width that the theme gives a modal, a popover or a tooltip, but at most `fallback`.
double containerWidth(std::optional<FormFactorType> formFactorType, const WrittenThemeVariables& variables,
                      double fallback);

} // namespace kestrelon
