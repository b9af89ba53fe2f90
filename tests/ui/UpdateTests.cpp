/*
 * Checks how views are updated: which state survives, which bodies run again and which callbacks
 * are delivered. The tests either set a new view on the harness or change a Published value that a
 * body has read, then compare labels or logs with what is expected. Counter makes kept state
 * visible, while Reader logs each run of its body in the shared Model. The last two tests cover
 * callbacks that delete the host and a view whose size never comes to rest.
 */
#include "harness/ViewHarness.h"
#include "ui/WidgetView.h"

#include <QLabel>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// The label changes with the count, say from "b0" to "b1", while the identifier stays "b", so a
// test can click the same counter repeatedly by name.
struct Counter {
    QString name;

    View body(const Environment& env) const {
        const Binding<int> count = env.state(0);
        return Button([count] { count.set(*count + 1); }, Text(name + QString::number(*count)))
            .accessibilityIdentifier(name);
    }
};

struct NumberKey {
    using Value = int;
    static Value defaultValue() { return 7; }
};

// Shared through the environment. Readers add their name to builds whenever their body runs.
struct Model {
    Published<int> first;
    Published<int> second;
    QStringList builds;
};

struct Reader {
    QString name;
    // Picks which of the model's two values this reader depends on.
    Published<int> Model::*source;

    // Lets an unchanged reader be recognised when its parent's body runs again, so that its own
    // body need not run.
    bool operator==(const Reader&) const = default;

    View body(const Environment& env) const {
        const auto model = env.object<Model>();
        model->builds << name;
        // Reads the model's value and the environment's number, so a change of either makes this
        // body run again.
        return Text(QString::number(((*model).*source).get() + env.get<NumberKey>()));
    }
};

TEST(Updates, StateFollowsIdentity) {
    const auto list = [](const View& header, const QStringList& names) {
        return VStack(
            {header, Counter{"x"}, ForEach(names, [](const QString& name) { return View(Counter{name}).id(name); })});
    };
    const ViewHarness screen(list({}, {"a", "b"}));
    // Leaves the counts x = 1, a = 1 and b = 2.
    for (const char* name : {"x", "a", "b", "b"})
        screen.click(name);

    // The header appears, c is new and a and b change places. The counter x keeps its count by its
    // position in the stack, a and b by their id.
    screen.setView(list(Text("header"), {"c", "b", "a"}));
    EXPECT_THAT(screen.labels(), ElementsAre("header", "x1", "c0", "b2", "a1"));
    // Drops b and its count with it, so b starts from 0 when it returns. Of the two views with the
    // id a, the first takes over the kept count and the second starts anew.
    screen.setView(list({}, {"a"}));
    screen.setView(list({}, {"b", "a", "a"}));
    EXPECT_THAT(screen.labels(), ElementsAre("x1", "b0", "a1", "a0"));
}

TEST(Updates, OnlyTheBodiesThatReadAChangeRunAndOnceATurn) {
    const auto model = std::make_shared<Model>();
    const auto number = std::make_shared<Published<int>>(10);
    const auto parentTrigger = std::make_shared<Published<int>>();
    const ViewHarness screen(Body([=](const Environment&) {
        return VStack({.spacing = parentTrigger->get()},
                      {Reader{"first", &Model::first}, Reader{"second", &Model::second}})
            .environment<NumberKey>(number->get())
            .environmentObject(model);
    }));
    // Clears the log first, so the result holds only the bodies that this change has run.
    const auto buildsAfter = [&](const Callback& change) {
        model->builds.clear();
        change();
        settle();
        return model->builds;
    };

    // Two changes before the next update lead to one run.
    EXPECT_THAT(buildsAfter([&] { model->second.set(1), model->second.set(2); }), ElementsAre("second"));
    // The parent's body runs for its new spacing, but both readers are equal to the former ones.
    EXPECT_THAT(buildsAfter([&] { parentTrigger->set(1); }), ElementsAre());
    // "first" depends on both changes and still runs once; "second" runs for the number alone.
    EXPECT_THAT(buildsAfter([&] { model->first.set(1), number->set(20); }), ElementsAre("first", "second"));
    EXPECT_THAT(screen.labels(), ElementsAre("21", "22"));
}

TEST(Updates, AChangeThatAnEarlierCallbackHasOvertakenIsNotDelivered) {
    // With 2 the watched view stays and gets a newer value; with -1 it is removed before its
    // callback is due.
    for (const int overtaking : {2, -1}) {
        Published<int> value;
        QList<int> seen;
        const ViewHarness screen(Body([&](const Environment&) {
            const View watched = Text("watched").onChange(value.get(), [&](int now) { seen << now; });
            // "first" stands before the watched view, and its onAppear changes the value while the
            // change to 1 is still to be reported. So 1 is never seen: the log holds 2 or nothing.
            return VStack({value.get() == 1 ? Text("first").onAppear([&] { value.set(overtaking); }) : EmptyView(),
                           value.get() < 0 ? EmptyView() : watched});
        }));
        value.set(1);
        settle();
        EXPECT_EQ(seen, overtaking < 0 ? QList<int>() : QList<int>{2});
    }
}

TEST(Updates, EventsFireOnceAndNeverForAMeasuringCopy) {
    QStringList events;
    const auto watched = [&](int value) {
        // The comma operator logs the making and then returns the label.
        return WidgetView([&](QWidget* parent) { return events << "make", new QLabel(parent); })
            .frame({.width = value, .height = 5})
            .onAppear([&] { events << "appear"; })
            .onDisappear([&] { events << "disappear"; })
            .onChange(value, [&](int now) { events << QString("change %1").arg(now); })
            .measureSize([&](QSizeF size) { events << QString("width %1").arg(size.width()); });
    };
    {
        const ViewHarness screen(watched(1));
        // Setting an equal view again adds no event. The next one, with 2, reports its change and
        // its new width, and the end of the block adds "disappear".
        screen.setView(watched(1));
        screen.setView(watched(2));
    }
    EXPECT_THAT(std::exchange(events, {}),
                ElementsAre("make", "appear", "width 1", "change 2", "width 2", "disappear"));
    {
        // A hidden view is laid out and so reports its size, but its widget is not made and it
        // neither appears nor reports changes.
        const ViewHarness screen(watched(1).hidden());
        screen.setView(watched(2).hidden());
        EXPECT_TRUE(screen.elements().empty());
    }
    EXPECT_THAT(std::exchange(events, {}), ElementsAre("width 1", "width 2"));

    const HostingView unshown(watched(3));
    // Asking for a size gives 3 by 5 from the frame without making the widget or calling anything
    // back.
    EXPECT_EQ(unshown.sizeThatFits({}), QSizeF(3, 5));
    EXPECT_THAT(events, ElementsAre());
}

TEST(Updates, ACallbackMayDeleteTheHost) {
    HostingView* host = nullptr;
    // Clears the pointer before deleting, so a second call would delete null, which does nothing.
    const Callback destroy = [&] { delete std::exchange(host, nullptr); };
    const View target = Text("target");
    // Each pair holds a view that destroys the host from one kind of callback and the input that
    // sets it off. The last needs no input, and its measureSize must not be reached after the host
    // has gone.
    const std::pair<View, std::function<void(const ViewHarness&)>> cases[] = {
        {Button(destroy, target), [](const ViewHarness& screen) { screen.click("target"); }},
        {Button(destroy, target),
         [&](const ViewHarness& screen) { host->setFocus(Qt::TabFocusReason), screen.pressKey(Qt::Key_Space); }},
        {target.gesture({.onChanged = [&](QPointF) { destroy(); }}),
         [](const ViewHarness& screen) {
             screen.drag(screen.frame("target").center(), {0, 0});
         }},
        {TextField({.text = Binding<QString>::constant({}), .prompt = "target", .onSubmit = destroy}),
         [](const ViewHarness& screen) { screen.click("target"), screen.type("\n"); }},
        {target.onAppear(destroy).onAppear([] {}).measureSize([](QSizeF) { FAIL(); }), [](const ViewHarness&) {}},
    };
    for (const auto& [view, operate] : cases) {
        const ViewHarness screen(EmptyView());
        // Must be set before the view, because onAppear may already destroy the host inside
        // setView.
        host = &screen.host();
        screen.setView(view);
        operate(screen);
        EXPECT_EQ(host, nullptr);
    }
}

TEST(Updates, ViewsThatNeverSettleDoNotHangTheHost) {
    const ViewHarness screen(Body([](const Environment& env) {
        // Each measurement asks for a width one larger, 1, 2, 3 and so on, so layout never agrees
        // with the state. The test ends only because the host stops trying.
        const Binding<double> width = env.state(1.0);
        return Text("restless").frame({.width = *width}).measureSize([width](QSizeF size) {
            width.set(size.width() + 1);
        });
    }));
    EXPECT_TRUE(screen.has("restless"));
}

} // namespace
} // namespace kestrelon::test
