// Resolving the view path of the last of 10,000 named widgets, and of the last of 100,000.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "targeting/ElementSelectorService.h"

namespace kestrelon::bench {
namespace {

constexpr int lookupsPerSample = 21;
constexpr int panelSize = 100;

// Panels of a hundred widgets, the panel included.
std::shared_ptr<QWidget> crowdedWindow(int widgetCount) {
    // Index 0 makes the first panel, so `panel` is set before a child needs it. The caller holds
    // the window, which owns the panels and their children through Qt's parent links.
    auto window = std::make_shared<QWidget>();
    QWidget* panel = nullptr;
    for (int index = 0; index < widgetCount; ++index) {
        QWidget* widget = index % panelSize == 0 ? panel = new QWidget(window.get()) : new QWidget(panel);
        widget->setObjectName(QString("widget%1").arg(index));
    }
    window->resize(phoneSize);
    showAndActivate(*window);
    return window;
}

double timeOfLookup(const std::function<bool()>& answersRightly) {
    // A wrong answer ends the measurement through `require`, so a fast lookup that finds the wrong
    // widget can't pass as a result.
    return medianOf(lookupsPerSample, [&] { return timeOf([&] { require(answersRightly(), "the right answer"); }); });
}

template <int widgetCount>
Sample ours() {
    const auto window = crowdedWindow(widgetCount);
    // Both positions count from zero. For 10,000 widgets the path ends in QWidget[99] >
    // QWidget[98]: the last panel has index 99, and its 99 children end at index 98, which is
    // widget9999.
    const QString path =
        QString("QWidget > QWidget[%1] > QWidget[%2]").arg(widgetCount / panelSize - 1).arg(panelSize - 2);
    // `last` is a plain pointer; the captured window keeps it valid for as long as the sample
    // exists.
    return [window, path, last = window->findChild<QWidget*>(QString("widget%1").arg(widgetCount - 1)),
            sdk = std::make_shared<BootedSdk>()] {
        return timeOfLookup([&] { return ElementSelectorService::viewForPath(path) == last; });
    };
}

template <int widgetCount>
Sample findChild() {
    // No widget has this name, so the search has to visit the whole tree before it gives up.
    return [window = crowdedWindow(widgetCount)] {
        return timeOfLookup([&] { return !window->findChild<QWidget*>("absent"); });
    };
}

} // namespace

Row lookupRow() {
    return {.name = "lookup", .budget = 2, .ours = ours<10'000>, .floor = findChild<10'000>};
}

Row lookup100kRow() {
    return {.name = "lookup-100k", .budget = 2, .ours = ours<100'000>, .floor = findChild<100'000>};
}

} // namespace kestrelon::bench
