// What a booted SDK with nothing on screen costs a busy host: a relayout, a repaint of all 2,000 widgets, and 20
// clicks. It is the time of the host's main thread: the engine hears of each click on its own.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kestrelon::bench {
namespace {

constexpr int rowCount = 50;
constexpr int columnCount = 40;
constexpr int clickCount = 20;

class BusyWindow : public QWidget {
public:
    BusyWindow() {
        auto* grid = new QGridLayout(this);
        grid->setSpacing(0);
        for (int index = 0; index < rowCount * columnCount; ++index)
            grid->addWidget(makeCell(index), index / columnCount, index % columnCount);
        showAndActivate(*this);
    }

    double timeOfRound() {
        clicks_ = 0;
        const double time = timeOf([this] {
            resize(width() + (growth_ = -growth_), height());
            runEvents();
            update();
            runEvents();
            for (int index = 0; index < clickCount; ++index) {
                const QPoint centre = buttons_[index * buttons_.size() / clickCount]->geometry().center();
                QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, centre);
                runEvents();
            }
        });
        require(clicks_ == clickCount, "every click on its button");
        return time;
    }

private:
    // Labels and named buttons in turn.
    QWidget* makeCell(int index) {
        const QString text = QString::number(index);
        if (index % 2 != 0)
            return new QLabel(text);
        auto* button = buttons_.emplace_back(new QPushButton(text));
        button->setObjectName("button" + text);
        button->setMinimumWidth(40);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks_; });
        return button;
    }

    QList<QPushButton*> buttons_;
    int clicks_ = 0;
    int growth_ = -2 * columnCount;
};

// Wider, then narrower again. Cores differ in speed by more than the budget, so both main threads use the same one.
Sample roundsIn(const std::shared_ptr<BusyWindow>& window) {
    stayOnOneCore();
    return [window] { return (window->timeOfRound() + window->timeOfRound()) / 2; };
}

Sample withSdk() {
    const auto window = std::make_shared<BusyWindow>();
    const auto sdk = std::make_shared<BootedSdk>();
    return [sample = roundsIn(window), sdk] { return sample(); };
}

Sample withoutSdk() {
    return roundsIn(std::make_shared<BusyWindow>());
}

} // namespace

Row hostRow() {
    return {
        .name = "host", .budget = 1.03, .ours = withSdk, .floor = withoutSdk, .launches = 15, .samplesPerLaunch = 10};
}

} // namespace kestrelon::bench
