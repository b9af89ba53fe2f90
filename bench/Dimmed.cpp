/*
 * Builds the backdrop and card shared by the plain versions of the nudges. A caller fills the
 * column that plainCard() hands out, then passes the card, or a wrapper around it, to
 * showDimmed(), which gives it a parent.
 */
#include "Dimmed.h"

#include "ui/Fonts.h"

#include <QBoxLayout>
#include <QWidget>

namespace kestrelon::bench {

QWidget* plainCard(QVBoxLayout*& column) {
    auto* card = new QWidget;
    card->setFont(systemFont(14));
    card->setPalette(QPalette(Qt::white));
    card->setAutoFillBackground(true);
    column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    return card;
}

QWidget* showDimmed(QWidget& window, QWidget* content, Qt::Alignment alignment) {
    auto* dimming = new QWidget(&window);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.4F));
    dimming->setPalette(palette);
    dimming->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(dimming);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(content, 0, alignment);
    // Sized once, so the layer does not follow a later resize of the window.
    dimming->setGeometry(window.rect());
    dimming->show();
    return dimming;
}

} // namespace kestrelon::bench
