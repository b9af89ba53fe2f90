/*
 * Gives the app its look and the building blocks of its pages. `applyStyle` sets the palette and a
 * style sheet whose rules match the "role" property that `label` and `panel` put on their widgets.
 * A page starts with `pageColumn`, is filled by the caller and ends with `scrollingPage`, which
 * wraps the finished column.
 */
#include "app/Widgets.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>

namespace demo {
namespace {

// `%1` is the muted colour, which `applyStyle` fills in at both places. The other colours come
// from the palette, so they follow the light or dark choice.
constexpr auto styleSheet = R"(
    QLabel[role="title"] { font-size: 26px; font-weight: 700; }
    QLabel[role="heading"] { font-size: 17px; font-weight: 700; }
    QLabel[role="figure"] { font-size: 20px; font-weight: 700; }
    QLabel[role="strong"] { font-size: 15px; font-weight: 500; }
    QLabel[role="muted"] { font-size: 13px; color: %1; }
    QFrame[role="panel"] { background: palette(base); border-radius: 14px; }
    QPushButton { background: palette(base); border: none; border-radius: 12px; outline: none; padding: 13px 16px;
                  font-size: 15px; font-weight: 500; text-align: left; }
    QPushButton:hover, QPushButton:focus { color: palette(highlight); }
    QPushButton#primaryButton { background: palette(highlight); color: palette(base); text-align: center; }
    QTabBar { background: palette(base); outline: none; }
    QTabBar::tab { background: palette(base); color: %1; padding: 16px 0; font-size: 14px; font-weight: 500; }
    QTabBar::tab:selected { color: palette(highlight); }
    QScrollBar:vertical { width: 6px; background: palette(window); }
    QScrollBar::handle:vertical { background: palette(mid); border-radius: 3px; min-height: 40px; }
    QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page {
        height: 0; background: none; }
)";

} // namespace

void applyStyle(bool isDark) {
    // `QColor` ignores the alpha byte of a `QRgb`, so these six-digit values come out opaque.
    const auto color = [isDark](QRgb light, QRgb dark) { return QColor(isDark ? dark : light); };
    // The constructor derives a full palette from the button and window colours. The calls below
    // then replace single roles.
    QPalette palette(color(0xffffff, 0x1c1e2b), color(0xf1f2f8, 0x11121b));
    palette.setColor(QPalette::Base, color(0xffffff, 0x1c1e2b));
    palette.setColor(QPalette::Mid, color(0xd3d6e3, 0x34374a));
    palette.setColor(QPalette::Highlight, color(0x4f46e5, 0x7c83ff));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color(0x1b1d29, 0xf1f2f8));

    QApplication::setStyle("Fusion");
    QApplication::setFont(QFont("Roboto"));
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString(styleSheet).arg(color(0x656a7e, 0xa3a8bd).name()));
}

QLabel* label(const QString& text, const char* role) {
    auto* result = new QLabel(text);
    // Without this, text that looks like HTML would be rendered as such instead of being shown as
    // written.
    result->setTextFormat(Qt::PlainText);
    // Set before the label is first shown: Qt does not apply the style sheet again when a property
    // changes later.
    result->setProperty("role", role);
    return result;
}

// Returns a `QImage`, not a `QPixmap`, because the server also calls this outside the GUI thread.
// The image is not filled first, so the SVG has to cover all of it.
QImage picture(const QString& name, int height) {
    QImage image(height * 16 / 9, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QSvgRenderer(":/demo/media/" + name + ".svg").render(&painter);
    return image;
}

QLabel* thumbnail(const QString& pictureName) {
    const qreal ratio = qApp->devicePixelRatio();
    // Measured in device pixels: 56 becomes 112 on a screen with ratio 2.
    const int side = qRound(56 * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // As a brush, the picture gets its corners cut by the rounded rectangle. With a side of 112 it
    // is 199 wide, and the square runs from 49 to 161.
    painter.setBrush(picture(pictureName, side).copy(side * 4 / 9, 0, side, side));
    painter.drawRoundedRect(pixmap.rect(), 10 * ratio, 10 * ratio);
    painter.end();
    // Set only after painting, which counted in device pixels. The label then shows the pixmap at
    // 56 logical pixels.
    pixmap.setDevicePixelRatio(ratio);

    auto* result = new QLabel;
    result->setPixmap(pixmap);
    return result;
}

QWidget* panel(QLayout* content, int padding) {
    auto* frame = new QFrame;
    frame->setProperty("role", "panel");
    // The frame takes ownership of the layout and becomes the parent of the widgets in it.
    frame->setLayout(content);
    content->setContentsMargins(padding, padding, padding, padding);
    return frame;
}

QVBoxLayout* pageColumn(const QString& title) {
    auto* column = new QVBoxLayout;
    // The right margin is 6 less than the left, which is the width of the scroll bar in the style
    // sheet: with the bar showing, both sides come to 20.
    column->setContentsMargins(20, 32, 14, 20);
    column->setSpacing(10);
    column->addWidget(label(title, "title"));
    column->addSpacing(6);
    return column;
}

void addHeading(QVBoxLayout* column, QLabel* heading) {
    column->addSpacing(12);
    // Aligned left, the label is only as wide as its text instead of filling the column.
    column->addWidget(heading, 0, Qt::AlignLeft);
}

QWidget* scrollingPage(QVBoxLayout* column) {
    // Takes up the spare height, so that a short page stays at the top. Widgets added to the
    // column later would land below it.
    column->addStretch();
    auto* content = new QWidget;
    content->setLayout(column);
    auto* page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content follow the width of the window, which it must, as there is no horizontal
    // scroll bar.
    page->setWidgetResizable(true);
    page->setWidget(content);
    return page;
}

} // namespace demo
