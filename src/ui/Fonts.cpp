#include "ui/Fonts.h"

#include "platform/Resources.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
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
    font.setWeight(weight);
    font.setItalic(false);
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
