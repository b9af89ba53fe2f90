#pragma once

#include <QWidget>

namespace kestrelon::test {

// View paths know this bar by its class name alone.
class UIKitNavigationBar : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

} // namespace kestrelon::test
