/*
 * Builds the hiking app's window: a tab bar at the bottom with a home page and a list of trails,
 * both filled from fixed data. Small functions make the rows and panels, the page functions stack
 * them in a scrolling column, and the constructor adds the pages as tabs. A screen is known by its
 * tab's text, which is how callers switch to it and ask for it.
 */
#include "app/WayfarerWindow.h"

#include "app/Widgets.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <array>
#include <span>

namespace demo {
namespace {

// `picture` is the name of a landscape for `thumbnail`, and several trails share one.
struct Trail {
    const char* name;
    const char* details;
    const char* picture;
};

// The order matters: `homePage` shows the first five as nearby.
constexpr std::array<Trail, 12> trails{{
    {"Eagle Ridge", "12.4 km · 860 m up · Hard", "peaks"},
    {"Mirror Lake Loop", "5.1 km · 90 m up · Easy", "lake"},
    {"Amber Dunes", "8.0 km · 210 m up · Moderate", "dunes"},
    {"Owl Forest", "6.7 km · 150 m up · Easy", "forest"},
    {"Three Sisters", "17.2 km · 1,340 m up · Hard", "peaks"},
    {"Heron Bay", "3.8 km · 20 m up · Easy", "lake"},
    {"Old Caravan Road", "14.5 km · 310 m up · Moderate", "dunes"},
    {"Lantern Path", "4.2 km · 120 m up · Easy", "forest"},
    {"Windy Saddle", "9.9 km · 720 m up · Moderate", "peaks"},
    {"Otter Creek", "7.3 km · 140 m up · Easy", "lake"},
    {"Copper Canyon", "11.0 km · 480 m up · Moderate", "dunes"},
    {"Fox Hollow", "5.6 km · 180 m up · Easy", "forest"},
}};

QWidget* trailRow(const Trail& trail) {
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    // This stretch and the one below keep the two lines centred beside the thumbnail.
    text->addStretch();
    text->addWidget(label(trail.name, "strong"));
    text->addWidget(label(trail.details, "muted"));
    text->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(thumbnail(trail.picture));
    row->addLayout(text, 1);
    return panel(row, 10);
}

QWidget* stats() {
    auto* row = new QHBoxLayout;
    // Only the first pair spells out its type. The list's type is deduced from it, and the others
    // convert to that.
    for (const auto& [value, caption] : {std::pair{"6", "hikes"}, {"54 km", "walked"}, {"2,180 m", "climbed"}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(label(value, "figure"), 0, Qt::AlignHCenter);
        column->addWidget(label(caption, "muted"), 0, Qt::AlignHCenter);
        row->addLayout(column, 1);
    }
    return named("stats", panel(row));
}

QWidget* forecast() {
    auto* row = new QHBoxLayout;
    row->addWidget(label("Saturday", "strong"));
    row->addStretch();
    row->addWidget(label("Clear, 14 °C, light wind", "muted"));
    return panel(row);
}

QWidget* homePage(const WayfarerWindow::Decorator& decorateForecast) {
    // Nudges find widgets by object name, so a name given here has to match the one used in a
    // nudge.
    auto* plan = named("primaryButton", new QPushButton("Plan a hike"));
    // The button is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(plan, &QPushButton::clicked, plan, [plan] { plan->setText("Planned for Saturday"); });

    auto* column = pageColumn("Good morning, Robin");
    // The decorator gets the panel while it has no parent, and whatever it returns goes into the
    // column. The default returns the panel itself.
    column->addWidget(decorateForecast(forecast()));
    column->addWidget(plan);
    addHeading(column, named("statsTitle", label("This month", "heading")));
    column->addWidget(stats());
    addHeading(column, named("nearbyTitle", label("Nearby", "heading")));
    // The span's length of 12 is part of its type, so with fewer than five trails this would not
    // compile.
    for (const Trail& trail : std::span(trails).first<5>())
        column->addWidget(trailRow(trail));
    return scrollingPage(column);
}

QWidget* trailsPage() {
    auto* column = pageColumn("Trails");
    for (const Trail& trail : trails)
        column->addWidget(trailRow(trail));
    return scrollingPage(column);
}

} // namespace

WayfarerWindow::WayfarerWindow(const Decorator& decorateForecast) : tabs_(new QTabWidget) {
    setWindowTitle("Wayfarer");
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->tabBar()->setExpanding(true);
    tabs_->tabBar()->setDrawBase(false);
    // The window takes ownership of the tabs, which were created without a parent.
    setCentralWidget(tabs_);

    addScreen("Home", homePage(decorateForecast));
    addScreen("Trails", trailsPage());
    // Connected last, because the first tab added becomes the current one, and that would
    // otherwise count as a change of screen.
    connect(tabs_, &QTabWidget::currentChanged, this, &WayfarerWindow::screenChanged);
}

void WayfarerWindow::addScreen(const QString& name, QWidget* page) {
    tabs_->addTab(page, name);
}

// An unknown name changes nothing. The loop does not stop at a match, so of two tabs with the same
// name the last one ends up in front.
void WayfarerWindow::showScreen(const QString& name) {
    for (int index = 0; index < tabs_->count(); ++index)
        if (tabs_->tabText(index) == name)
            tabs_->setCurrentIndex(index);
}

// `screenChanged` carries no name, so its receivers can ask here, where the new screen is already
// the current one.
QString WayfarerWindow::screenName() const {
    return tabs_->tabText(tabs_->currentIndex());
}

} // namespace demo
