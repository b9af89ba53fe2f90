#pragma once

#include "stress/Dice.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon::test {

class HostApp;

// A host that never leaves its widgets and windows alone. Its windows begin with the anchors of the demo's nudges.
class RestlessHost {
public:
    explicit RestlessHost(Dice dice);
    ~RestlessHost();

    void act();
    // The window that a user would reach now; null when none is shown.
    QWidget* frontWindow();

private:
    void openWindow();
    void openDialog(QWidget& window);
    void changeWindow(QWidget& window);
    void changeWidget(QWidget& widget);
    void reportFlutterElements();

    Dice dice_;
    QList<QPointer<QWidget>> windows_;
    QList<QPointer<QWidget>> widgets_;
};

} // namespace kestrelon::test
