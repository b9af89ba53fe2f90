// The input is a Markdown text. It is shown whole, and as the typewriter has it part of the way through.

#include "Fuzzing.h"

#include "views/blocks/MarkdownDocument.h"
#include "views/blocks/TextAnimation.h"

#include <QPainter>

namespace kestrelon::fuzz {
namespace {

// One picture has arrived and one has failed; all others are still on their way.
MarkdownImages images() {
    QImage picture(400, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return {{"a.png", picture}, {"b.png", QImage()}};
}

void show(const QString& text, double width) {
    MarkdownDocument document(text, {.theme = {.textColor = Qt::black}, .lineSpacing = 2}, images());
    const QSizeF size = document.sizeFor(width);
    require(size.isValid() && std::isfinite(size.width() + size.height()), "a text has a size");

    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    document.paint(painter, width);
    document.plainText();
    for (const auto& link : document.links()) {
        document.linkAt(document.linkRect(link, width).center(), width);
        document.plainText(link);
    }
}

} // namespace

void fuzzOne(const QString& input) {
    show(input, 300);

    const qsizetype length = TypewriterAnimation::visibleLength(input);
    const QString typed = TypewriterAnimation::visiblePrefix(input, length * 2 / 3);
    require(typed.size() <= input.size(), "typing adds nothing");
    show(typed, double(input.size() % 40));
}

} // namespace kestrelon::fuzz
