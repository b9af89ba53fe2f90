#pragma once

#include <Qt>

class QVBoxLayout;
class QWidget;

namespace kestrelon::bench {

// What the plain widgets of a floor lie on: a dimmed layer over the whole window that holds `content` within margins
// of 20, shown. Owned by the window.
// A white card in the nudge's text font, whose column of content, spaced as a step's blocks, is `column`.
QWidget* plainCard(QVBoxLayout*& column);

QWidget* showDimmed(QWidget& window, QWidget* content, Qt::Alignment alignment = {});

} // namespace kestrelon::bench
