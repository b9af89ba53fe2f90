// What the element selector's capture costs the host's main thread in a window of 10,000 visible widgets: the list of
// the visible elements and the picture of the window. The floor visits the same widgets and grabs the window.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "platform/host/Screen.h"
#include "selector/CapturedElement.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace kestrelon::bench {
namespace {

constexpr int panelCount = 100;
constexpr int cellsPerPanel = 99;
constexpr int panelColumns = 10;
constexpr int cellColumns = 11;
// The window and the panels included.
constexpr int visibleCount = 1 + panelCount * (1 + cellsPerPanel);

// Labels and buttons in turn, in a grid of panels that are grids themselves.
std::shared_ptr<QWidget> crowdedWindow() {
    auto window = std::make_shared<QWidget>();
    auto* panels = new QGridLayout(window.get());
    panels->setSpacing(2);
    for (int panelIndex = 0; panelIndex < panelCount; ++panelIndex) {
        auto* panel = new QWidget;
        auto* cells = new QGridLayout(panel);
        cells->setContentsMargins(1, 1, 1, 1);
        cells->setSpacing(0);
        for (int index = 0; index < cellsPerPanel; ++index) {
            QWidget* cell = nullptr;
            if (index % 2 == 0) {
                cell = new QLabel(QString::number(index));
            } else {
                auto* button = new QToolButton;
                button->setText(QString::number(index));
                cell = button;
            }
            cell->setObjectName(QString("cell%1_%2").arg(panelIndex).arg(index));
            cells->addWidget(cell, index / cellColumns, index % cellColumns);
        }
        panels->addWidget(panel, panelIndex / panelColumns, panelIndex % panelColumns);
    }
    showAndActivate(*window);
    return window;
}

// Only what any capture needs: whether each widget shows, its type, name and place in the window. Counts them.
int walk(const QWidget* view, const QWidget* window, QList<QRect>& frames, qsizetype& nameLength) {
    if (view->isHidden() || view->size().isEmpty())
        return 0;
    frames.append(QRect(view->mapTo(window, QPoint()), view->size()));
    nameLength += qstrlen(view->metaObject()->className()) + view->objectName().size();
    int count = 1;
    for (const QObject* child : view->children())
        if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow())
            count += walk(static_cast<const QWidget*>(child), window, frames, nameLength);
    return count;
}

Sample ours() {
    const auto window = crowdedWindow();
    return [window, sdk = std::make_shared<BootedSdk>()] {
        return timeOf([&] {
            require(!snapshot(window.get()).isNull(), "a picture");
            const auto elements = captureVisibleElements();
            require(elements && elements->size() == visibleCount, "every widget");
        });
    };
}

Sample bare() {
    return [window = crowdedWindow()] {
        return timeOf([&] {
            require(!window->grab().isNull(), "a picture");
            QList<QRect> frames;
            qsizetype nameLength = 0;
            require(walk(window.get(), window.get(), frames, nameLength) == visibleCount && nameLength > 0,
                    "every widget");
        });
    };
}

} // namespace

Row capture10kRow() {
    return {.name = "capture-10k", .budget = 3, .ours = ours, .floor = bare};
}

} // namespace kestrelon::bench
