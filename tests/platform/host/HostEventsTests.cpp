/*
 * Drives a host application with synthetic clicks, window changes and keyboard frames, and checks
 * what the event hub and the scene, screen and focus queries make of them. Taps are collected by a
 * fixture, while the scene tests compare window lists and modal blocking as dialogs come and go.
 * Notifications arrive after the event loop has run, so the tests call settle() before they read
 * what was recorded. Subscriptions are kept in variables for as long as their handlers are needed.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Scenes.h"
#include "platform/host/Screen.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct TapTest : testing::Test {
    // Settles first so that pending taps are in the list, then empties it, so that a second call
    // returns just the taps made since.
    QStringList takeTaps() {
        settle();
        return std::exchange(taps, {});
    }

    HostApp host;
    QStringList taps;
    // Declared after the list that its handler writes to: members are destroyed in reverse order,
    // so the connection goes before the list does.
    Subscription subscription =
        hostEvents().tapped.connect([this](const Tap& tap) { taps << (tap.isInOverlay ? "overlay" : tap.identifier); });
};

TEST_F(TapTest, OneClickIsOneTapHoweverFarItPropagates) {
    clickThroughWindow(*host.titleLabel);
    QTest::mouseClick(host.titleLabel, Qt::LeftButton);
    EXPECT_THAT(takeTaps(), ElementsAre("titleLabel", "titleLabel"));

    // A double click is press, release, press, release: two taps, and two clicks for the button.
    QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, {}, frameInWindow(host.primaryButton).center());
    EXPECT_THAT(takeTaps(), ElementsAre("primaryButton", "primaryButton"));
    EXPECT_EQ(host.primaryClicks, 2);
}

TEST_F(TapTest, DragsAndOtherButtonsAreNoTaps) {
    dragThroughWindow(*host.primaryButton, {10, 10}, {200, 10});
    QTest::mouseClick(host.titleLabel, Qt::RightButton);
    EXPECT_THAT(takeTaps(), IsEmpty());
    // The button itself does count the drag as a click, so its clicked signal can't stand in for a
    // tap.
    EXPECT_EQ(host.primaryClicks, 1);
}

// Three ways to lose the obvious target. The first row is deleted as a result of its click but
// must still be named; a disabled button lets the click go on to its page; and an emptied scroll
// area is named itself, though its viewport lies under the pointer.
TEST_F(TapTest, NamesTheViewThatTookTheClickEvenIfTheClickDeletesIt) {
    QObject::connect(host.rows[0], &QPushButton::clicked, host.rows[0], &QObject::deleteLater);
    clickThroughWindow(*host.rows[0]);
    host.primaryButton->setEnabled(false);
    clickThroughWindow(*host.primaryButton);
    // takeWidget() hands the content over to the caller, who has to delete it.
    delete host.scrollArea->takeWidget();
    clickThroughWindow(*host.scrollArea);
    EXPECT_THAT(takeTaps(), ElementsAre("row0", "homePage", "scrollArea"));
}

TEST_F(TapTest, AnObserverHearsOnlyOfItsOwnViews) {
    int heard = 0;
    const Subscription observer = observeTaps(host.scrollArea, [&](const Tap&) { ++heard; });
    clickThroughWindow(*host.rows[1]);
    clickThroughWindow(*host.primaryButton);
    PassThroughView layer;
    layer.addSubview(new QWidget, PassThroughView::Sizing::fillsLayer);
    layer.attachTo(&host);
    // The same row as before, but now a view that fills the layer covers it. The click is reported
    // as one on the overlay and the observer of the scroll area stays at 1.
    clickThroughWindow(*host.rows[1]);
    EXPECT_EQ(heard, 1);
    EXPECT_THAT(takeTaps(), ElementsAre("row1", "primaryButton", "overlay"));
}

TEST(Scenes, TheMostRecentlyActiveOneIsInFront) {
    // The result isn't used. The call makes sure that the hub exists before the first window does,
    // so that it can follow the order of activation.
    hostEvents();
    HostApp first;
    HostApp second({800, 600});
    EXPECT_THAT(connectedScenes(), ElementsAre(&second, &first));
    // The bounds are those of the front scene, with the origin at zero wherever the window is on
    // the screen.
    EXPECT_EQ(mainScreenBounds(), QRect(0, 0, 800, 600));

    // Activating a dialog brings its parent's scene to the front; the dialog is listed among that
    // scene's windows and not as a scene of its own.
    QDialog* dialog = first.openDialog();
    EXPECT_THAT(connectedScenes(), ElementsAre(&first, &second));
    EXPECT_THAT(windowsOf(&first), ElementsAre(&first, dialog));
    EXPECT_EQ(keyWindow(&first), dialog);
    EXPECT_EQ(sceneState(&second), SceneState::foregroundInactive);
    delete dialog;

    first.showMinimized();
    EXPECT_EQ(foregroundActiveScene(), &second);
    EXPECT_EQ(sceneState(&first), SceneState::background);
    second.close();
    EXPECT_EQ(sceneState(&second), SceneState::unattached);
    EXPECT_FALSE(isApplicationActive());
}

TEST(Scenes, AModalDialogBlocksWhatQtBlocksAndIsTheFrontWindow) {
    hostEvents();
    HostApp host;
    HostApp other;
    QDialog tool(&host);
    showAndActivate(tool);
    showAndActivate(host);
    EXPECT_EQ(frontWindow(&host), &host);
    showAndActivate(tool);
    EXPECT_EQ(frontWindow(&host), &tool) << "The window that the user last activated";

    // Window-modal: the parent's family, its other dialogs included, but not another scene.
    QDialog sheet(&host);
    sheet.setWindowModality(Qt::WindowModal);
    showAndActivate(sheet);
    QDialog inner(&sheet);
    showAndActivate(inner);
    EXPECT_TRUE(isBlockedByModal(&host));
    EXPECT_TRUE(isBlockedByModal(&tool));
    EXPECT_FALSE(isBlockedByModal(&sheet));
    EXPECT_FALSE(isBlockedByModal(&inner));
    EXPECT_FALSE(isBlockedByModal(&other));
    // Modality outranks recency here: inner was activated last, yet the sheet is the front window
    // of the scene. Asked on behalf of inner, which nothing blocks, the answer is inner itself.
    EXPECT_EQ(frontWindow(&host), &sheet);
    EXPECT_EQ(frontWindowFor(&host, &host), &sheet);
    EXPECT_EQ(frontWindowFor(&inner, &host), &inner);

    // Application-modal on top: everything outside it.
    QDialog alert(&sheet);
    alert.setWindowModality(Qt::ApplicationModal);
    showAndActivate(alert);
    EXPECT_TRUE(isBlockedByModal(&other));
    EXPECT_TRUE(isBlockedByModal(&sheet));
    EXPECT_EQ(frontWindow(&host), &alert);

    alert.hide();
    sheet.hide();
    settle();
    EXPECT_FALSE(isBlockedByModal(&host));
    // A hidden sheet can't be in front, so the question falls back to the key window.
    EXPECT_EQ(frontWindowFor(&sheet, &host), keyWindow(&host));
}

TEST(Scenes, AParentlessModalDialogIsASceneOnlyWhenAlone) {
    QDialog dialog;
    dialog.setModal(true);
    showAndActivate(dialog);
    EXPECT_THAT(connectedScenes(), ElementsAre(&dialog));
    dialog.hide();

    HostApp host;
    showAndActivate(dialog);
    // A tooltip is a top-level window without a parent, just like the dialog, but must appear
    // neither as a scene nor among the host's windows.
    QWidget tooltip(nullptr, Qt::ToolTip);
    tooltip.show();
    EXPECT_THAT(connectedScenes(), ElementsAre(&host));
    EXPECT_THAT(windowsOf(&host), ElementsAre(&host, &dialog));
}

TEST(Scenes, ReportTheirLifeAfterTheHostsTurn) {
    QStringList events;
    // The generic parameter pack lets one recorder fit signals with different arguments. It holds
    // the list by reference, so the list is declared before the subscriptions and outlives them.
    const auto record = [&](const char* name) { return [&events, name](auto...) { events << name; }; };
    const auto take = [&] {
        settle();
        return std::exchange(events, {});
    };
    const HostEvents& host = hostEvents();
    const std::array subscriptions{host.applicationDidBecomeActive.connect(record("active")),
                                   host.applicationDidEnterBackground.connect(record("background")),
                                   host.sceneDidActivate.connect(record("activate")),
                                   host.sceneDidDisconnect.connect(record("disconnect")),
                                   host.screenDidChange.connect(record("screen")),
                                   host.orientationDidChange.connect(record("orientation"))};
    auto app = std::make_unique<HostApp>();
    EXPECT_THAT(take(), ElementsAre("activate", "active"));
    // Hidden and shown again within one turn, the window ends as it began, so nothing is reported.
    app->hide();
    app->show();
    EXPECT_THAT(take(), IsEmpty());
    // The host starts in portrait, so 844 by 390 changes both the size and the orientation. The
    // new insets and palette below leave the orientation alone and report the screen only.
    app->resize(844, 390);
    EXPECT_THAT(take(), ElementsAre("screen", "orientation"));
    simulateSafeAreaInsets(app.get(), {0, 47, 0, 34});
    EXPECT_THAT(take(), ElementsAre("screen"));
    app->setPalette(QPalette(Qt::black));
    EXPECT_THAT(take(), ElementsAre("screen"));

    app.reset();
    EXPECT_THAT(events, IsEmpty()) << "Nobody may be called from inside the host's destructor";
    // The scene is gone before the application counts as being in the background, and listeners
    // rely on hearing it in that order.
    EXPECT_THAT(take(), ElementsAre("disconnect", "background"));
}

TEST(Screen, TraitsComeFromTheWindow) {
    using enum SizeClass;
    // Width class comes before height class: a phone of 390 by 844 is compact across and regular
    // down, and turning it swaps the two.
    const std::pair<QSize, ScreenTraits> cases[] = {{{390, 844}, {compact, regular, Idiom::phone}},
                                                    {{844, 390}, {regular, compact, Idiom::phone}},
                                                    {{1024, 768}, {regular, regular, Idiom::pad}}};
    HostApp host;
    for (const auto& [size, traits] : cases) {
        host.resize(size);
        EXPECT_EQ(screenTraits(), traits) << size.width();
    }
    host.setPalette(QPalette(QColor(30, 30, 30)));
    EXPECT_EQ(screenTraits(host.primaryButton).colorScheme, ColorScheme::dark);
}

TEST(Keyboard, IsMeasuredAgainstAWindowAndDismissedOnlyFromTextInputs) {
    HostApp host;
    QList<QRect> frames;
    const Subscription subscription =
        hostEvents().keyboardFrameDidChange.connect([&](QRect frame) { frames << frame; });
    const QRect keyboard(host.mapToGlobal(QPoint(0, 544)), QSize(390, 400));
    simulateKeyboardFrame(keyboard);
    settle();
    // The keyboard reaches from 544 to 944 but the window ends at 844, so 300 of its 400 pixels
    // are left. The signal, checked below, carries the full frame in global coordinates.
    EXPECT_EQ(keyboardFrameIn(&host), QRect(0, 544, 390, 300));
    simulateKeyboardFrame({});
    settle();
    EXPECT_THAT(frames, ElementsAre(keyboard, QRect()));

    host.primaryButton->setFocus();
    resignFirstResponder();
    // A button isn't a text input, so resigning leaves its focus where it is.
    EXPECT_EQ(firstResponder(host.homePage), host.primaryButton);
    firstTextInput(&host)->setFocus();
    EXPECT_EQ(firstResponder(host.homePage), host.nameField);
    resignFirstResponder();
    EXPECT_EQ(firstResponder(&host), host.nameField);

    // Only an editor of ours gives the focus up.
    auto* ours = new QWidget(host.homePage);
    // The mark tells our views from the host's: the host's own name field kept its focus above,
    // while an editor below this widget gives it up.
    markAsHostingRoot(ours);
    auto* editor = new QLineEdit(ours);
    ours->show();
    editor->setFocus();
    resignFirstResponder();
    EXPECT_EQ(firstResponder(&host), nullptr);
}

} // namespace
} // namespace kestrelon::test
