/*
 * Puts a host window under a repeatable load and times it. Both constructors build the same grid;
 * the second adds a summary label and an editor below it, which timeOfBusyRound() needs. A round
 * resizes, repaints and sends real mouse and key events through the window's handle, and its time
 * counts only if each click, and each key in a busy round, has arrived.
 */
#include "BusyWindow.h"

#include "Measuring.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kestrelon::bench {
namespace {

constexpr int rowCount = 50;
constexpr int columnCount = 40;
constexpr int clickCount = 20;
constexpr int moveCount = 400;
constexpr int keyCount = 200;

} // namespace

// Starts at -80, two pixels for each column. The first relayout flips the sign before it adds, so
// the window first grows by 80 and the next round takes them back.
BusyWindow::BusyWindow() : growth_(-2 * columnCount) {
    makeGrid();
    showAndActivate(*this);
}

BusyWindow::BusyWindow(const std::function<QWidget*(QWidget*)>& place) : growth_(-2 * columnCount) {
    QGridLayout* grid = makeGrid();
    auto* summary = new QLabel("Your trails this month");
    summary->setObjectName("summary");
    // What place returns goes into the layout, so a wrapper has to contain the label itself.
    grid->addWidget(place(summary), rowCount, 0, 1, columnCount);
    grid->addWidget(editor_ = new QLineEdit, rowCount + 1, 0, 1, columnCount);
    showAndActivate(*this);
}

QGridLayout* BusyWindow::makeGrid() {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    for (int index = 0; index < rowCount * columnCount; ++index)
        grid->addWidget(makeCell(index), index / columnCount, index % columnCount);
    return grid;
}

QString BusyWindow::buttonName(int row, int column) {
    // Must match the names makeCell() gives: row 2, column 20 is cell 100, "button100". An odd
    // cell yields a name that no widget has.
    return "button" + QString::number(row * columnCount + column);
}

// Labels and named buttons in turn.
QWidget* BusyWindow::makeCell(int index) {
    const QString text = QString::number(index);
    if (index % 2 != 0)
        return new QLabel(text);
    auto* button = buttons_.emplace_back(new QPushButton(text));
    button->setObjectName("button" + text);
    button->setMinimumWidth(40);
    connect(button, &QPushButton::clicked, this, [this] { ++clicks_; });
    return button;
}

double BusyWindow::timeOfRound() {
    clicks_ = 0;
    const double time = timeOf([this] {
        relayoutAndRepaint();
        clickButtons();
    });
    require(clicks_ == clickCount, "every click on its button");
    return time;
}

double BusyWindow::timeOfBusyRound() {
    require(editor_ != nullptr, "a window with an editor");
    clicks_ = 0;
    // Emptied outside the timed part, so that the length check below counts this round's keys
    // alone.
    editor_->clear();
    const double time = timeOf([this] {
        relayoutAndRepaint();
        clickButtons();
        moveAcross();
        typeIntoEditor();
    });
    require(clicks_ == clickCount, "every click on its button");
    require(editor_->text().size() == keyCount, "every key in the editor");
    return time;
}

// Wider, then narrower again.
void BusyWindow::relayoutAndRepaint() {
    // The sign flips within the expression, so each call undoes the width change of the one
    // before.
    resize(width() + (growth_ = -growth_), height());
    runEvents();
    update();
    runEvents();
}

void BusyWindow::clickButtons() {
    for (int index = 0; index < clickCount; ++index) {
        // Spreads the clicks evenly: with 1,000 buttons and 20 clicks it takes buttons 0, 50, 100
        // and so on to 950. The buttons are direct children of this window, so their geometry is
        // already in its coordinates.
        const QPoint centre = buttons_[index * buttons_.size() / clickCount]->geometry().center();
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, centre);
        runEvents();
    }
}

// From the top left corner to the bottom right one, over whatever lies on the way.
void BusyWindow::moveAcross() {
    for (int index = 0; index < moveCount; ++index) {
        // The last step is 399/400 of the way, so the pointer stays inside the window.
        QTest::mouseMove(windowHandle(), QPoint(width() * index / moveCount, height() * index / moveCount));
        runEvents();
    }
}

void BusyWindow::typeIntoEditor() {
    editor_->setFocus();
    for (int index = 0; index < keyCount; ++index) {
        QTest::keyClick(windowHandle(), char('a' + index % 26));
        runEvents();
    }
}

} // namespace kestrelon::bench
