#pragma once

#include <Qt>

class QWidget;

namespace kestrelon::bench {

// What the plain widgets of a floor lie on: a dimmed layer over the whole window that holds `content` within margins
// of 20, shown. Owned by the window.
QWidget* showDimmed(QWidget& window, QWidget* content, Qt::Alignment alignment = {});

} // namespace kestrelon::bench
