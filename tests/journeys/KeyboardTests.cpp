// A user who has only a keyboard: a tour and a survey done to the end from a table, with no mouse at all.

#include "Journey.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

bool isOurs(const QObject* object) {
    for (; object; object = object->parent())
        if (QByteArray(object->metaObject()->className()).startsWith("kestrelon::"))
            return true;
    return false;
}

// Counts the keys that reach a widget of the host while the focus is in a nudge.
class HostKeys : public QObject {
public:
    HostKeys() { qApp->installEventFilter(this); }
    ~HostKeys() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::Shortcut) && receiver->isWidgetType() &&
            !isOurs(receiver) && isOurs(QApplication::focusWidget()))
            ++count;
        return false;
    }

    int count = 0;
};

class Keyboard : public Journey {
protected:
    Keyboard() {
        table->setRowCount(3);
        table->setColumnCount(2);
        host->homeLayout->insertWidget(0, table);
        searchButton()->setObjectName("searchButton");
        showAndActivate(*host);
        table->setFocus();
        table->setCurrentCell(1, 1);
    }

    QWidget* searchButton() const { return host->toolBar->widgetForAction(host->toolBar->actions().at(0)); }

    // What a screen reader would announce as focused.
    static QString focusedName() {
        const QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        const QAccessibleInterface* element = widget ? widget->focusChild() : nullptr;
        return element ? element->text(QAccessible::Name) : QString();
    }

    // Tabs forward to the control of that name, within the nudge.
    void tabTo(const QString& name) const {
        for (int count = 0; count < 20 && focusedName() != name; ++count) {
            ASSERT_TRUE(isOurs(QApplication::focusWidget())) << "Tab left the nudge before " << name.toStdString();
            screen.pressKey(Qt::Key_Tab);
        }
        ASSERT_EQ(focusedName(), name);
    }

    void pressWithKeys(const QString& name, Qt::Key key = Qt::Key_Space) const {
        tabTo(name);
        screen.pressKey(key);
        advanceClock(1s);
    }

    // F6 from the host into the nudge that shows `text`.
    void reachWithF6(const QString& text) const {
        ASSERT_EQ(QApplication::focusWidget(), table);
        ASSERT_TRUE(screen.has(text));
        screen.pressKey(Qt::Key_F6);
        ASSERT_TRUE(isOurs(QApplication::focusWidget()));
    }

    QTableWidget* table = named<QTableWidget>("table");
    HostKeys hostKeys;
};

TEST_F(Keyboard, ATourAndASurveyAreDoneToTheEndFromATableAndTheFocusComesBackToIt) {
    const QJsonObject tour =
        nudgeJson({step("Welcome", modalJson(), {markdownJson("A short tour"), buttonJson("Start")}),
                   step("Here", popoverJson("bottom-right"), {markdownJson("Your rows"), buttonJson("Next")}),
                   step("Search", openPin("searchButton"), {markdownJson("Find any row"), buttonJson("Finish")})});
    const QJsonObject survey = nudgeJson(
        {step("Rate", modalJson(), {ratingJson("score", "numbers", 5), buttonJson("Next")}),
         step("Pick", modalJson(), {listJson("tool", {"Mail", "Chat"}), buttonJson("Next")}),
         step("Why", modalJson(), {shortTextJson("why"), buttonJson("Send")})},
        {{"variantId", 2}, {"flagKey", "survey"}, {"type", "survey"}, {"triggerConfig", json(R"({"type": "none"})")}});
    sdk.serve({tour, survey}, {{"theme", themeJson()}});
    sdk.boot();
    advanceClock(1s);

    // A modal takes the focus as it appears.
    ASSERT_TRUE(screen.has("Welcome"));
    ASSERT_TRUE(isOurs(QApplication::focusWidget()));
    pressWithKeys("Start");
    // The others take none: the table has it back, and F6 leads into them.
    reachWithF6("Your rows");
    pressWithKeys("Next");
    reachWithF6("Find any row");
    pressWithKeys("Finish", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), table);

    sdk.engagement->show("survey");
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Rate"));
    ASSERT_TRUE(isOurs(QApplication::focusWidget()));
    pressWithKeys("4");
    pressWithKeys("Next");
    pressWithKeys("Chat");
    pressWithKeys("Next");
    tabTo("Your answer");
    screen.type("Fast");
    pressWithKeys("Send");
    advanceClock(2s);

    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Viewed 1", "Viewed 2", "Completed 2", "Viewed 0", "Answered score=4",
                                     "Viewed 1", "Answered tool=1", "Viewed 2", "Answered why=Fast", "Completed 2"));
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_EQ(hostKeys.count, 0);
    EXPECT_EQ(table->item(1, 1), nullptr) << "typing reached the table";
}

// Whether all of a control lies where the user sees it: inside the nudge's frame and the window.
bool isInSight(const ViewProbe& probe, const QRectF& frame) {
    const QRectF card = probe.frame("nudgeView").adjusted(-1, -1, 1, 1);
    return card.contains(frame) && QRectF(probe.window().rect()).contains(frame);
}

// A window shorter than the survey: every control is reached by Tab in reading order and scrolled into sight.
TEST_F(Keyboard, ASurveyInAShortWindowIsDoneByKeysWithEveryControlInSight) {
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(new QTableWidget(3, 2));
    window.resize(344, 241);
    host->hide();
    showAndActivate(window);
    const ViewProbe screen(window);
    const QJsonObject survey = nudgeJson(
        {step("Tell us", modalJson(),
              {listJson("tool", {"Mail", "Chat", "Calendar"}, {{"label", "What do you use most?"}}),
               shortTextJson("why", {{"label", "Why?"}}), buttonJson("Send")})},
        {{"variantId", 2}, {"flagKey", "survey"}, {"type", "survey"}, {"triggerConfig", json(R"({"type": "none"})")}});
    sdk.serve({survey}, {{"theme", themeJson()}});
    sdk.boot();
    sdk.engagement->show("survey");
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Tell us"));
    ASSERT_EQ(window.height(), 241);

    QStringList reached;
    for (int count = 0; count < 12 && !reached.contains("Send"); ++count) {
        screen.pressKey(Qt::Key_Tab);
        advanceClock(1s);
        const QString name = focusedName();
        reached << name;
        EXPECT_TRUE(isInSight(screen, screen.frame(name))) << name.toStdString();
        screen.savePng("short-window-survey-" + QString::number(count));
        if (name == "Chat")
            screen.pressKey(Qt::Key_Space);
        if (name == "Your answer")
            screen.type("Fast");
    }
    EXPECT_THAT(reached, ElementsAre("Close", "Mail", "Chat", "Calendar", "Your answer", "Send"));
    screen.pressKey(Qt::Key_Space);
    advanceClock(2s);
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered tool=1", "Answered why=Fast", "Completed 0"));
    EXPECT_EQ(hostKeys.count, 0);
}

struct ShortWindowCase {
    std::string name;
    int height;
    bool isShown;
};

void PrintTo(const ShortWindowCase& setting, std::ostream* out) {
    *out << setting.name << setting.height;
}

class ShortWindow : public Keyboard, public testing::WithParamInterface<ShortWindowCase> {};

INSTANTIATE_TEST_SUITE_P(Heights, ShortWindow,
                         testing::Values(ShortWindowCase{"pin", 100, true}, ShortWindowCase{"tooltip", 100, true},
                                         ShortWindowCase{"popover", 100, false}, ShortWindowCase{"pin", 194, true},
                                         ShortWindowCase{"tooltip", 194, true}, ShortWindowCase{"popover", 194, true},
                                         ShortWindowCase{"vertical", 100, true},
                                         ShortWindowCase{"horizontal", 100, true}),
                         [](const auto& info) { return info.param.name + std::to_string(info.param.height); });

// In a window a hundred pixels high, a pin or a tooltip scrolls whole so that its text shows above its button, and a
// popover waits for a window that has room for it.
TEST_P(ShortWindow, TheTextOfANudgeStaysReadableOrTheNudgeWaits) {
    const QString text = "Some words that the user reads before the button";
    const auto& [name, height, isShown] = GetParam();
    const QJsonObject formFactor = name == "pin"       ? openPin("target")
                                   : name == "tooltip" ? markedTooltip("target")
                                   : name == "popover" ? popoverJson("center")
                                                       : openPin("target", {{"layout", QString(name.c_str())}});
    QWidget window;
    auto* target = new QPushButton("Target", &window);
    target->setObjectName("target");
    target->move(20, 10);
    window.resize(390, height);
    host->hide();
    showAndActivate(window);
    target->setFocus();
    const ViewProbe probe(window);
    start({step("Title", formFactor, {markdownJson(text), buttonJson("Next")})});
    advanceClock(1s);
    if (probe.has(marker)) {
        probe.click(marker);
        advanceClock(1s);
    }
    probe.savePng(QString("short-window-%1%2").arg(name.c_str()).arg(height));
    ASSERT_EQ(probe.has(text), isShown);
    if (!isShown) {
        // It comes in the first window that has room for it.
        QWidget taller;
        taller.resize(390, 400);
        showAndActivate(taller);
        advanceClock(1s);
        EXPECT_TRUE(ViewProbe(taller).has(text));
        return;
    }
    // The title and at least a line of the text.
    const QRectF shown = probe.frame(text);
    EXPECT_TRUE(isInSight(probe, QRectF(shown.topLeft(), QSizeF(shown.width(), shown.height() / 2))));
    EXPECT_TRUE(isInSight(probe, probe.frame("Title")));
    // Not laid under the button, which a short window would pin over it.
    EXPECT_LT(shown.center().y(), probe.frame("nudgeButton_Next").top());
    probe.pressKey(Qt::Key_F6);
    for (int count = 0; count < 6 && focusedName() != "Next"; ++count)
        probe.pressKey(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "Next");
    EXPECT_TRUE(isInSight(probe, probe.frame("nudgeButton_Next")));
}

// The engine closes every nudge, and the user presses Escape before its close has reached the window: the nudge goes,
// and nothing is logged of the engine's second close.
TEST_F(Keyboard, EscapeRightAfterClosingEverythingClosesTheNudgeOnce) {
    sdk.serve({nudgeJson({step("Welcome", modalJson(), {markdownJson("A short tour"), buttonJson("Start")})})},
              {{"theme", themeJson()}});
    sdk.boot();
    advanceClock(1s);
    ASSERT_TRUE(screen.has("Welcome"));
    ASSERT_TRUE(isOurs(QApplication::focusWidget()));

    sdk.engagement->closeAll();
    // Delivered at once, ahead of what the engine has posted.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &escape);
    advanceClock(1s);
    EXPECT_FALSE(screen.has("Welcome"));
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(hostKeys.count, 0);
    EXPECT_THAT(loggedMessages(KestrelonLogLevel::warn), ElementsAre());
}

} // namespace
} // namespace kestrelon::test
