#include "ui/Fonts.h"

#include "platform/Resources.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QResource>
#include <QSet>

#include <algorithm>
#include <array>
#include <mutex>

namespace kestrelon {

namespace {

const QString interfaceFamily = QStringLiteral("Roboto");
const QString emojiFamily = QStringLiteral("Noto Color Emoji");

double sizeOf(TextStyle style) {
    constexpr std::array sizes{17, 17, 16, 15, 13, 12, 11};
    return sizes.at(static_cast<size_t>(style));
}

QDir fontFolder() {
    return {resourcePath(QStringLiteral("fonts"))};
}

// Given the path, Qt would keep a copy of the whole file.
bool registerInPlace(const QString& path) {
    return QFontDatabase::addApplicationFontFromData(QResource(path).uncompressedData()) >= 0;
}

void registerBundledFonts() {
    [[maybe_unused]] static const bool once =
        std::ranges::all_of(fontFolder().entryList(QDir::Files), registerBundledFont);
}

// CSS font matching among the weights that a family has: the exact one, else for 400 to 500 the nearest heavier one up
// to 500; else below 500 the nearest lighter one first, and above it the nearest heavier one first.
int matchingWeight(QList<int> faces, int wanted) {
    if (faces.isEmpty() || faces.contains(wanted))
        return wanted;
    std::ranges::sort(faces);
    QList<int> lighter;
    QList<int> heavier;
    for (const int face : faces)
        face < wanted ? lighter.prepend(face) : heavier.append(face);
    if (wanted >= 400 && wanted <= 500 && !heavier.isEmpty() && heavier.first() <= 500)
        return heavier.first();
    if (wanted <= 500)
        return lighter.isEmpty() ? heavier.first() : lighter.first();
    return heavier.isEmpty() ? lighter.first() : heavier.first();
}

// The weights of a family's faces of one slant, or of all its faces when it has none of that slant. Listing them
// takes long, so they are kept until the fonts change.
QList<int> faceWeights(const QString& family, bool isItalic) {
    if (!qGuiApp)
        return {};
    static std::mutex mutex;
    static QHash<std::pair<QString, bool>, QList<int>> known;
    static const QMetaObject::Connection invalidation =
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
            const std::scoped_lock lock(mutex);
            known.clear();
        });
    const std::scoped_lock lock(mutex);
    const std::pair key(family, isItalic);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    QList<int> all;
    QList<int> slanted;
    for (const QString& style : QFontDatabase::styles(family)) {
        const int weight = QFontDatabase::weight(family, style);
        if (weight <= 0)
            continue;
        all.append(weight);
        if (QFontDatabase::italic(family, style) == isItalic)
            slanted.append(weight);
    }
    return *known.insert(key, slanted.isEmpty() ? all : slanted);
}

} // namespace

bool registerBundledFont(const QString& fileName) {
    static std::mutex mutex;
    static QSet<QString> registered;
    const std::scoped_lock lock(mutex);
    if (!registered.contains(fileName) && !registerInPlace(fontFolder().filePath(fileName)))
        return false;
    registered.insert(fileName);
    return true;
}

QFont systemFont(double size, QFont::Weight weight, FontDesign design) {
    registerBundledFonts();
    QFont font;
    if (design == FontDesign::monospaced) {
        font.setFamilies(
            {QStringLiteral("Roboto Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    } else {
        font.setFamilies({interfaceFamily});
    }
    font.setPixelSize(qRound(std::clamp(size, 1.0, 1000.0)));
    font.setItalic(false);
    return withMatchingWeight(font, weight);
}

QFont withMatchingWeight(QFont font, QFont::Weight weight) {
    const QString family = font.families().value(0);
    font.setWeight(family.isEmpty() ? weight
                                    : QFont::Weight(matchingWeight(faceWeights(family, font.italic()), weight)));
    return font;
}

QFont systemFont(TextStyle style) {
    return systemFont(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont systemFont(TextStyle style, QFont::Weight weight, FontDesign design) {
    return systemFont(sizeOf(style), weight, design);
}

QFont withTextFallbacks(QFont font) {
    registerBundledFonts();
    QStringList families = font.families();
    // The emoji font has digits and a very wide space, so a text font must always come before it.
    families.removeAll(emojiFamily);
    families << interfaceFamily << emojiFamily;
    families.removeDuplicates();
    font.setFamilies(families);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

double fontPixelSize(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace kestrelon
