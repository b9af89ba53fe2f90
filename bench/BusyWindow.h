#pragma once

#include <QWidget>

#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace kestrelon::bench {

// A busy host: 2,000 widgets in a grid, labels and named buttons in turn, shown and active.
class BusyWindow : public QWidget {
public:
    BusyWindow();
    // For rounds that type: below the grid a label across the window, which `place` may wrap before it goes into the
    // layout, and an editor.
    explicit BusyWindow(const std::function<QWidget*(QWidget* summary)>& place);

    // A relayout, a repaint of everything and 20 clicks on buttons all over the grid. Throws unless every click
    // reaches its button.
    double timeOfRound();
    // The same, then 400 mouse moves across the window and 200 keys into the editor.
    double timeOfBusyRound();

    // The name of the button in that row and column of the grid; only even cells hold buttons.
    static QString buttonName(int row, int column);

private:
    QGridLayout* makeGrid();
    QWidget* makeCell(int index);
    void relayoutAndRepaint();
    void clickButtons();
    void moveAcross();
    void typeIntoEditor();

    QList<QPushButton*> buttons_;
    QLineEdit* editor_ = nullptr;
    int clicks_ = 0;
    int growth_;
};

} // namespace kestrelon::bench
