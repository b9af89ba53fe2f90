// Resolving the view path of the last of 10,000 named widgets.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "targeting/ElementSelectorService.h"

namespace kestrelon::bench {
namespace {

constexpr int lookupsPerSample = 21;

// A hundred panels of a hundred widgets, the panel included.
std::shared_ptr<QWidget> crowdedWindow() {
    auto window = std::make_shared<QWidget>();
    QWidget* panel = nullptr;
    for (int index = 0; index < 10'000; ++index) {
        QWidget* widget = index % 100 == 0 ? panel = new QWidget(window.get()) : new QWidget(panel);
        widget->setObjectName(QString("widget%1").arg(index));
    }
    window->resize(phoneSize);
    showAndActivate(*window);
    return window;
}

double timeOfLookup(const std::function<bool()>& answersRightly) {
    return medianOf(lookupsPerSample, [&] { return timeOf([&] { require(answersRightly(), "the right answer"); }); });
}

Sample ours() {
    const auto window = crowdedWindow();
    return [window, last = window->findChild<QWidget*>("widget9999"), sdk = std::make_shared<BootedSdk>()] {
        return timeOfLookup(
            [&] { return ElementSelectorService::viewForPath("QWidget > QWidget[99] > QWidget[98]") == last; });
    };
}

Sample findChild() {
    return [window = crowdedWindow()] { return timeOfLookup([&] { return !window->findChild<QWidget*>("absent"); }); };
}

} // namespace

Row lookupRow() {
    return {.name = "lookup", .budget = 2, .ours = ours, .floor = findChild};
}

} // namespace kestrelon::bench
