#include "theme/ThemeFonts.h"

#include "platform/Resources.h"
#include "support/Whitespace.h"
#include "theme/ThemeValues.h"
#include "ui/Fonts.h"

#include <kestrelon/KestrelonLogger.h>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

// A glyph cache for a larger size would exhaust the host's memory.
constexpr double maxFontSize = 500;

// The installed family that the list leads to; empty for the system font.
QString installedFamily(const QString& familyList) {
    static const QStringList systemFontFamilyNames{"system-ui", "-apple-system", "blinkmacsystemfont", "ui-sans-serif"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : parseFontFamilyList(familyList) + QStringList{"Roboto"}) {
        if (systemFontFamilyNames.contains(name, Qt::CaseInsensitive))
            break;
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

// Every text of a step asks for its font, and listing the installed families is slow.
QString cachedFamily(const QString& familyList) {
    static QHash<QString, QString> families;
    static const auto invalidation =
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { families.clear(); });
    if (!families.contains(familyList))
        families.insert(familyList, installedFamily(familyList));
    return families.value(familyList);
}

} // namespace

void registerCustomFonts(const QString& name, const QString& extension) {
    // Not by a name filter, for which Qt would compile a regular expression while the host is starting.
    QStringList files = QDir(resourcePath("fonts")).entryList();
    files.removeIf([family = name.section('[', 0, 0), suffix = '.' + extension](const QString& file) {
        return !file.startsWith(family, Qt::CaseInsensitive) || !file.endsWith(suffix, Qt::CaseInsensitive);
    });
    if (files.isEmpty())
        return logger()->warn("Couldn't find font file: " + name + '.' + extension);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return logger()->error("Failed to register font " + name + ": there is no QGuiApplication");

    if (!std::ranges::all_of(files, registerBundledFont))
        logger()->error("Failed to register font " + name + ": unknown error");
}

QFont resolveFont(const std::optional<QString>& family, double weight, double size) {
    QFont font = systemFont(std::clamp(size, 1.0, maxFontSize), fontWeight(weight));
    if (const QString installed = cachedFamily(family.value_or(QString())); !installed.isEmpty()) {
        font.setFamilies({installed});
        font = withMatchingWeight(font, fontWeight(weight));
    }
    return withTextFallbacks(font);
}

QFont::Weight fontWeight(double cssWeight) {
    // Qt's weights are the CSS hundreds. Half way between two, the lighter one wins.
    const double hundreds = std::clamp(std::ceil((cssWeight - 50) / 100), 1.0, 9.0);
    return static_cast<QFont::Weight>(static_cast<int>(hundreds) * 100);
}

QStringList parseFontFamilyList(const QString& text) {
    // Possessive, so that a run of spaces before a stray quote cannot make the search backtrack for ages.
    static const QRegularExpression fontFamilyPattern(R"re(\s*+(?:"([^"]*)"|'([^']*)'|([^,'"]++))\s*+(?:,|$))re");
    QStringList names;
    for (const auto& match : fontFamilyPattern.globalMatch(text.left(maxThemeValueLength))) {
        if (const QString name = trimmedOfBlanks(match.capturedView(match.lastCapturedIndex())); !name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace kestrelon
