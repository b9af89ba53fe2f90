#pragma once

#include <QMainWindow>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QVBoxLayout;

namespace kestrelon::test {

// A new widget of this class with this object name.
template <typename Widget, typename... Arguments>
Widget* named(const QString& name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

// An ordinary Qt app that knows nothing of the SDK. It is shown and active once constructed, and each widget's object
// name is the name of its member.
//
//     menu bar, toolBar
//     tabs
//       homePage, arranged by homeLayout: titleLabel, primaryButton, nameField, scrollArea with "row0" to "row29"
//       settingsPage: pages, which stacks firstPage (with firstButton) and secondPage (with secondButton)
class HostApp : public QMainWindow {
public:
    explicit HostApp(QSize size = {390, 844});

    // Opens a modal dialog that holds "dialogButton". It belongs to this window.
    QDialog* openDialog();

    QToolBar* toolBar;
    QTabWidget* tabs;

    QWidget* homePage;
    QVBoxLayout* homeLayout;
    QLabel* titleLabel;
    QPushButton* primaryButton;
    QLineEdit* nameField;
    QScrollArea* scrollArea;
    QList<QPushButton*> rows;

    QWidget* settingsPage;
    QStackedWidget* pages;
    QWidget* firstPage;
    QPushButton* firstButton;
    QWidget* secondPage;
    QPushButton* secondButton;

    // How often primaryButton was clicked.
    int primaryClicks = 0;

private:
    QWidget* makeHomePage();
    QWidget* makeSettingsPage();
};

// Shows the window, makes it the active one and settles.
void showAndActivate(QWidget& window);

// These go through the top-level window as the window system's events do, so whatever lies on top gets them, the
// overlay included. Points are in the coordinates of `view`. Each settles afterwards.
void clickThroughWindow(QWidget& view);
void clickThroughWindow(QWidget& view, QPoint point);
void dragThroughWindow(QWidget& view, QPoint from, QPoint to);

} // namespace kestrelon::test
