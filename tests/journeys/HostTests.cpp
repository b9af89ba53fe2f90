// The host goes on working as it did without the SDK, and may take anything away from under a nudge.

#include "Journey.h"

#include "debug/ToastManager.h"

#include "platform/host/Overlay.h"
#include "platform/host/Views.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Host = Journey;

// Writes down the input that reaches some widgets, and what comes of it.
class InputLog : public QObject {
public:
    explicit InputLog(HostApp& host) : host_(host), slider_(new QSlider(Qt::Horizontal)) {
        slider_->setObjectName("slider");
        host.homeLayout->insertWidget(0, slider_);
        for (QWidget* widget : QWidgetList{&host, host.primaryButton, host.nameField, slider_})
            widget->installEventFilter(this);
        connect(host.addAction("Save", QKeySequence("Ctrl+S")), &QAction::triggered, this,
                [this] { lines_ << "save"; });
        settle();
    }

    QStringList useTheHost() {
        const ViewProbe screen(host_);
        const auto centre = [](const QWidget* widget) { return frameInWindow(widget).center(); };
        const int earlierClicks = host_.primaryClicks;
        host_.nameField->setText("word");
        host_.nameField->setFocus();
        slider_->setValue(0);
        host_.scrollArea->verticalScrollBar()->setValue(0);
        lines_.clear();

        for (int count = 0; count < 4; ++count)
            clickThroughWindow(*host_.primaryButton);
        QTest::mouseDClick(host_.windowHandle(), Qt::LeftButton, {}, host_.nameField->mapTo(&host_, QPoint(12, 10)));
        screen.type("new");
        screen.pressKey(Qt::Key_S, Qt::ControlModifier);
        screen.pressKey(Qt::Key_Escape);
        dragThroughWindow(*slider_, {5, slider_->height() / 2}, {200, slider_->height() / 2});
        screen.wheel(centre(host_.rows[2]), 60);
        return lines_ << host_.nameField->text()
                      << QString("clicks %1, slider %2, scrolled %3")
                             .arg(host_.primaryClicks - earlierClicks)
                             .arg(slider_->value())
                             .arg(host_.scrollArea->verticalScrollBar()->value());
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool isFocusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
        const bool isHover = event->type() == QEvent::MouseMove && !static_cast<QMouseEvent*>(event)->buttons();
        if (isFocusChange ||
            (event->isInputEvent() && event->spontaneous() && !isHover && event->type() != QEvent::Enter))
            lines_ << watched->objectName() + ' ' + QDebug::toString(event->type());
        return false;
    }

    HostApp& host_;
    QSlider* slider_;
    QStringList lines_;
};

TEST_F(Host, GetsTheSameClicksDragsAndShortcutsWhileTheyTriggerNudges) {
    InputLog log(*host);
    const QStringList withoutSdk = log.useTheHost();
    ASSERT_THAT(withoutSdk, testing::IsSupersetOf<QString>({"save", "new"}));

    const auto triggered = [](int id, const QString& position, const QString& trigger) {
        return nudgeJson({step(position, popoverJson(position), {buttonJson("OK")})},
                         {{"variantId", id}, {"flagKey", position}, {"triggerConfig", json(trigger)}});
    };
    sdk.serve({triggered(1, "bottom-left", R"({"type": "rage_click"})"),
               triggered(2, "bottom-right",
                         R"({"type": "element_clicked", "data": {"selector": "primaryButton"}, "conditions": []})")});
    sdk.boot();
    EXPECT_EQ(log.useTheHost(), withoutSdk);
    EXPECT_THAT(screen.labels(), testing::IsSupersetOf<QString>({"bottom-left", "bottom-right"}));
}

TEST_F(Host, HearsNoKeyOrShortcutBehindAModal) {
    QDialog window;
    auto* save = new QPushButton("&Save", &window);
    save->setDefault(true);
    int actions = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++actions; });
    QObject::connect(window.addAction("Delete", QKeySequence("Ctrl+D")), &QAction::triggered, [&] { ++actions; });
    window.resize(host->size());
    showAndActivate(window);
    screen = ViewProbe(window);
    const auto pressKeys = [this] {
        screen.pressKey(Qt::Key_D, Qt::ControlModifier);
        screen.pressKey(Qt::Key_Return);
        advanceClock(1s);
    };

    start({step("Why", modalJson(), {shortTextJson("why"), buttonJson("Send")})});
    pressKeys();
    tap("Your answer");
    pressKeys();
    pressKeys();
    tap("Done");
    save->setFocus();
    pressKeys();
    EXPECT_EQ(actions, 0);

    tap("Send");
    pressKeys();
    EXPECT_EQ(actions, 2);
}

TEST_F(Host, KeepsADragThatAModalInterrupts) {
    start({step("Surprise", modalJson(), {buttonJson("OK")})}, {{"triggerConfig", json(R"({"type": "none"})")}});
    const QPoint point = frameInWindow(host->primaryButton).center();
    QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, point);
    sdk.engagement->show("welcome");
    settle();
    QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, point);
    EXPECT_FALSE(host->primaryButton->isDown());
    tap("OK");
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Completed 0"));
}

// Every form factor at once, with an answer being typed and delays running.
class CrowdedHost : public Journey {
protected:
    CrowdedHost() {
        kestrelonView(host->rows[0], "declared");
        QJsonArray nudges;
        for (const QJsonObject& formFactor :
             {bannerJson("bottom"), popoverJson(), openPin("row2"), markedTooltip("row3"), cardJson("primaryButton"),
              cardJson("declared", "replace"), openPin("row1", {{"isShowingMask", true}}), modalJson()}) {
            const QString key = QString::number(nudges.size() + 1);
            const QJsonObject last = formFactor["type"] == "modal" ? shortTextJson("why") : markdownJson("Text");
            nudges << nudgeJson({step(key, formFactor, {last})}, {{"variantId", key.toInt()}, {"flagKey", key}});
        }
        sdk.serve(nudges);
        sdk.boot();
        // Once more, to lie in front of those that had to wait for their anchors.
        sdk.engagement->show("8");
        screen.click("Your answer");
        screen.type("Half a th");
    }
};

TEST_F(CrowdedHost, MayDeleteEveryTarget) {
    delete host->homePage;
    advanceClock(2s);
    screen.type("ought");
    tap("Done");
    screen.pressKey(Qt::Key_Escape);
    advanceClock(1s);
    EXPECT_THAT(story().last(2), ElementsAre("Answered why=Half a thought", "Dismissed 0"));
    EXPECT_THAT(screen.labels(), testing::UnorderedElementsAre("1", "2", "Text", "Text", "Close", "Close"));
}

TEST_F(CrowdedHost, MayCloseItsWindowAndOpenAnother) {
    host->close();
    host.reset();
    advanceClock(10s);
    EXPECT_THAT(story(), Contains("Answered why=Half a th"));

    host = std::make_unique<HostApp>();
    screen = ViewProbe(*host);
    advanceClock(2s);
    EXPECT_THAT(screen.labels(), testing::IsSupersetOf<QString>({"1", "2", "3", marker, "5", "8"}));
    EXPECT_EQ(screen.find("Your answer").value, "Half a th");
}

TEST_F(CrowdedHost, MayDeleteAllChildrenOfItsWindowTheOverlayIncluded) {
    sdk.engagement->handleUrl(QUrl("ksn-test://qv/element-selector?uuid=1&origin=https://dashboard.test"));
    ToastManager::shared().show("Saved", DebugStatus::success, 5);
    settle();
    qDeleteAll(host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    advanceClock(10s);
    EXPECT_EQ(screen.find("Your answer").value, "Half a th");
    screen.pressKey(Qt::Key_Escape);
    advanceClock(1s);
    EXPECT_EQ(story().last(), "Dismissed 0");
}

TEST_F(CrowdedHost, MayReleaseTheSdk) {
    sdk.engagement.reset();
    advanceClock(10s);
    EXPECT_THAT(screen.labels(), ElementsAre());
    EXPECT_TRUE(host->rows[0]->isVisible());
    clickThroughWindow(*host->primaryButton);
    EXPECT_EQ(host->primaryClicks, 1);
}

// Every widget of the host with its parent, frame and visibility, pages never shown included, and the windows that the
// host can list. The overlay lies in the host's window, but only while the SDK is there.
QStringList everythingTheHostSees(const QWidget* window) {
    // As the event loop would, once it has the control again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    QStringList state;
    for (const QWidget* view : window->findChildren<QWidget*>())
        if (!isMarkedAsOverlay(view))
            state << QDebug::toString(view) + QDebug::toString(view->parentWidget()) +
                         QDebug::toString(view->geometry()) + (view->isHidden() ? " hidden" : " shown");
    for (const QWidget* top : QApplication::topLevelWidgets())
        state << "window " + QDebug::toString(top);
    return state;
}

TEST_F(Host, SeesNothingOfMakingBootingAndReleasingTheSdk) {
    auto* pages = new QStackedWidget;
    pages->addWidget(new QLabel("First"));
    for (int page = 0; page < 2; ++page) {
        auto* form = new QWidget;
        auto* grid = new QGridLayout(form);
        grid->addWidget(new QLabel("Name"), 0, 0);
        grid->addWidget(new QLineEdit, 0, 1);
        grid->addWidget(new QPushButton("Apply"), 1, 1);
        pages->addWidget(form);
    }
    host->homeLayout->insertWidget(0, pages);
    const QStringList before = everythingTheHostSees(host.get());

    start({step("Hello", bannerJson("bottom"), {markdownJson("Welcome")})});
    EXPECT_EQ(everythingTheHostSees(host.get()), before);
    tap("Close");
    EXPECT_EQ(everythingTheHostSees(host.get()), before);
    sdk.engagement.reset();
    advanceClock(10s);
    EXPECT_EQ(everythingTheHostSees(host.get()), before);
    EXPECT_THAT(host->findChildren<QWidget*>(),
                testing::Each(testing::Truly([](const QWidget* view) { return !isMarkedAsOverlay(view); })));
}

TEST_F(Host, MayEndEverythingFromANudgesButton) {
    start({step("Bye", openPin("primaryButton"), {button("Quit", R"({"type": "callback", "value": "quit"})")})});
    sdk.engagement->addCallback("quit", [this] {
        host.reset();
        sdk.engagement.reset();
    });
    tap("Quit");
    EXPECT_FALSE(host);
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Completed 0"));
}

// A main window whose scroll area holds "target" over a column of rows: buttons, which leave the wheel to the scroll
// area, or spin boxes, which take it themselves.
std::unique_ptr<QMainWindow> makeWindowOfRows(bool areSpinBoxes, int height) {
    auto window = std::make_unique<QMainWindow>();
    auto* area = named<QScrollArea>("area");
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(named<QPushButton>("target", "Target"));
    for (int row = 0; row < 30; ++row) {
        if (areSpinBoxes) {
            auto* spinBox = named<QSpinBox>(QString("spin%1").arg(row));
            spinBox->setRange(-99, 99);
            column->addWidget(spinBox);
        } else {
            column->addWidget(named<QPushButton>(QString("row%1").arg(row), QString("Row %1").arg(row)));
        }
    }
    area->setWidget(content);
    window->setCentralWidget(area);
    window->resize(360, height);
    return window;
}

// What the wheel has done to the host: how far its scroll area has scrolled and which spin boxes it stepped.
QString wheeled(QWidget& window) {
    QStringList done{QString("scrolled %1").arg(window.findChild<QScrollArea*>()->verticalScrollBar()->value())};
    for (const QSpinBox* spinBox : window.findChildren<QSpinBox*>())
        if (spinBox->value() != 0)
            done << QString("%1=%2").arg(spinBox->objectName()).arg(spinBox->value());
    return done.join(", ");
}

void rewind(QWidget& window) {
    window.findChild<QScrollArea*>()->verticalScrollBar()->setValue(0);
    for (QSpinBox* spinBox : window.findChildren<QSpinBox*>())
        spinBox->setValue(0);
}

// A wheel over a pin or a tooltip's marker, neither of which has anything to scroll, does to the host under it what it
// does once the nudge has gone: the scroll area scrolls, or the spin box under the pin steps and the scroll area stays.
TEST_F(Host, AWheelThatTheNudgeDoesNotUseReachesTheHostUnderIt) {
    const struct {
        const char* name;
        bool areSpinBoxes;
        QJsonObject formFactor;
        // What the wheel turns over.
        QString spot;
    } cases[] = {
        {"pin over buttons", false, openPin("target"), "Rows below"},
        {"pin over spin boxes", true, openPin("target"), "Rows below"},
        {"marker over its target", false, markedTooltip("target"), marker},
    };
    int variant = 0;
    for (const auto& [name, areSpinBoxes, formFactor, spot] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QMainWindow> window = makeWindowOfRows(areSpinBoxes, 420);
        host->hide();
        showAndActivate(*window);
        const ViewProbe probe(*window);
        SdkFixture sdk;
        // A nudge of its own each time, for a nudge that was closed once does not come again.
        ++variant;
        sdk.serve({nudgeJson({step("Pinned", formFactor, {markdownJson("Rows below"), buttonJson("Got it")})},
                             {{"variantId", variant}, {"flagKey", QString("rows%1").arg(variant)}})},
                  {{"theme", themeJson()}});
        sdk.boot();
        advanceClock(1s);
        ASSERT_TRUE(probe.has(spot));
        const QPointF point = probe.frame(spot).center();
        ASSERT_TRUE(isInOverlay(window->childAt(point.toPoint())));

        probe.savePng(QString("wheel-over-%1").arg(name).replace(' ', '-'));
        probe.wheel(point, 60);
        const QString withNudge = wheeled(*window);
        rewind(*window);
        sdk.engagement->closeAll();
        advanceClock(1s);
        ASSERT_FALSE(probe.has(spot));
        ASSERT_FALSE(isInOverlay(window->childAt(point.toPoint())));
        probe.wheel(point, 60);
        const QString withoutNudge = wheeled(*window);

        EXPECT_NE(withoutNudge, "scrolled 0");
        EXPECT_EQ(withNudge, withoutNudge);
        if (areSpinBoxes) {
            EXPECT_TRUE(withoutNudge.startsWith("scrolled 0, spin")) << withoutNudge.toStdString();
        }
    }
}

// A touchpad's gesture that starts over the pin where the scroll area takes it stays with the scroll area when the
// pointer moves on over a spin box, as it would without the pin.
TEST_F(Host, ATouchpadGestureOverAPinStaysWithTheHostWidgetThatTookItsStart) {
    const std::unique_ptr<QMainWindow> window = makeWindowOfRows(true, 420);
    host->hide();
    showAndActivate(*window);
    const ViewProbe probe(*window);
    start({step("Pinned", openPin("target"), {markdownJson("Rows below"), buttonJson("Got it")})});
    advanceClock(1s);
    ASSERT_TRUE(probe.has("Rows below"));
    // Right of the spin boxes, over the scroll area's viewport; then over a spin box.
    const QPointF overViewport(probe.frame("Pinned").right() + 100, probe.frame("Rows below").center().y());
    ASSERT_TRUE(isInOverlay(window->childAt(overViewport.toPoint())));

    probe.wheel(overViewport, 20, Qt::ScrollBegin);
    // The pin has followed its target.
    advanceClock(1s);
    const QPointF overSpinBox = probe.frame("Rows below").center();
    const auto spinBoxes = window->findChildren<QSpinBox*>();
    ASSERT_TRUE(std::ranges::any_of(
        spinBoxes, [&](const QSpinBox* spinBox) { return frameInWindow(spinBox).contains(overSpinBox.toPoint()); }));
    probe.wheel(overSpinBox, 20, Qt::ScrollUpdate);
    probe.wheel(overSpinBox, 0, Qt::ScrollEnd);
    EXPECT_EQ(wheeled(*window), "scrolled 40");
}

// In a window too short for it, a pin scrolls its own content by the wheel while it can, and the host stays; once the
// pin is at its end, the wheel goes on to the host.
TEST_F(Host, AWheelOverAPinThatScrollsItselfStaysWithThePinWhileItCan) {
    const std::unique_ptr<QMainWindow> window = makeWindowOfRows(false, 110);
    host->hide();
    showAndActivate(*window);
    const ViewProbe probe(*window);
    const QString text = "Some words that the user reads before the button, and more of them, and yet more";
    start({step("Pinned", openPin("target"), {markdownJson(text), buttonJson("Next")})});
    advanceClock(1s);
    ASSERT_TRUE(probe.has(text));
    const QPointF point = probe.frame("Pinned").center();
    const double textTop = probe.frame(text).top();

    probe.wheel(point, 10);
    probe.savePng("wheel-over-scrolling-pin");
    EXPECT_LT(probe.frame(text).top(), textTop);
    EXPECT_EQ(wheeled(*window), "scrolled 0");

    for (int notch = 0; notch < 40 && wheeled(*window) == "scrolled 0"; ++notch)
        probe.wheel(point, 60);
    EXPECT_NE(wheeled(*window), "scrolled 0");
}

} // namespace
} // namespace kestrelon::test
