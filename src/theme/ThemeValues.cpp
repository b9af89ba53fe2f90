#include "theme/ThemeValues.h"

#include "support/NumberParsing.h"
#include "support/Whitespace.h"
#include "theme/Colors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

// A value that needs more references than this has run into a cycle.
constexpr qsizetype maxReferencesPerValue = 256;

QList<QRegularExpressionMatch> referencesIn(const QString& text) {
    static const QRegularExpression varReferencePattern(R"(var\(--([\w-]+)\))");
    QList<QRegularExpressionMatch> references;
    for (const auto& match : varReferencePattern.globalMatch(text))
        references.append(match);
    return references;
}

std::optional<QString> substituted(QString text, const QJsonObject& variables) {
    qsizetype budget = maxReferencesPerValue;
    for (bool hasReplaced = true; std::exchange(hasReplaced, false);) {
        auto references = referencesIn(text);
        budget -= references.size();
        // From the right, so that the ranges of the earlier references stay valid.
        std::ranges::reverse(references);
        for (const auto& reference : std::as_const(references)) {
            const QJsonValue target = variables.value("--" + reference.captured(1));
            if (!target.isString())
                break;
            text.replace(reference.capturedStart(), reference.capturedLength(), target.toString());
            if (budget < 0 || text.size() > maxThemeValueLength)
                return std::nullopt;
            hasReplaced = true;
        }
    }
    return text;
}

std::optional<double> parsePixels(const QString& text) {
    static const QRegularExpression pixelPattern(R"(\A(\d+(?:\.\d+)?)px\z)");
    return parseDouble(pixelPattern.match(text).capturedView(1));
}

std::optional<double> scaled(const QString& number, double factor, double divisor = 1) {
    const auto value = parseDouble(number);
    return value ? numericThemeValue(*value / divisor * factor) : std::nullopt;
}

} // namespace

QJsonObject resolveVarReferences(const QJsonObject& variables) {
    QJsonObject resolved = variables;
    // A QJsonObject is sorted by key, so the result is the same however the engine ordered them.
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (!it->isString())
            continue;
        if (const auto text = substituted(it->toString(), resolved))
            resolved.insert(it.key(), *text);
    }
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

ThemeVariables resolveCssValues(const QJsonObject& variables, const std::optional<CssPercentBases>& percentBases) {
    ThemeVariables converted;
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        const auto value = convertThemeValue(it.value(), it.key(), percentBases);
        if (!value)
            continue;
        const double* number = std::get_if<double>(&*value);
        converted.insert(it.key(), number ? std::clamp(*number, -longestLength, longestLength) : *value);
    }
    return converted;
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

double containerWidth(std::optional<FormFactorType> formFactorType, const ThemeVariables& variables, double fallback) {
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
