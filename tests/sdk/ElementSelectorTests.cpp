/*
 * Takes the element selector from its link to the screenshot upload. The fixture trusts a loopback
 * dashboard and sets its answer before it boots the SDK. A test then opens a link that carries a
 * capture id and an origin, taps the button this puts over the host window, and moves the clock
 * through a countdown of three seconds. What came of it is read from the requests the server
 * received, the message on the screen and the log.
 */
#include "harness/HostApp.h"
#include "harness/SdkFixture.h"
#include "harness/ViewHarness.h"
#include "platform/BuildSettings.h"
#include "platform/host/Screen.h"
#include "platform/host/Views.h"
#include "targeting/ElementSelectorService.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

namespace kestrelon::test {
namespace {

constexpr auto uploadPath = "/a/upload-mobile-screenshot/";
constexpr auto camera = "Capture Screen";
constexpr auto successMessage = "Screenshot captured successfully! Continue to selecting on the dashboard.";
constexpr auto failureMessage = "Failed to capture screenshot. Please try again.";

struct ElementSelectorTest : testing::Test {
    ElementSelectorTest() {
        buildSettings().trustedOrigins = {dashboard.origin()};
        dashboard.respond(uploadPath, {});
        sdk.boot();
    }

    // Toasts belong to the process, so none may be left for the next test.
    ~ElementSelectorTest() override { advanceClock(5s); }

    void openLink(const QString& origin) const {
        QUrl link("ksn-app://qv/element-selector");
        link.setQuery(QUrlQuery{{"uuid", "capture-1"}, {"origin", origin}});
        // The link counts as handled even when its origin is untrusted or dead; such a capture
        // fails only after the tap.
        EXPECT_TRUE(sdk.engagement->handleUrl(link));
        settle();
    }

    // Taps the button, runs out the countdown and waits for the button to go, which also waits for
    // the server's answer. False if the button stays or another message shows.
    bool captureEndsWith(const QString& message) const {
        screen.click(camera);
        advanceClock(3s);
        const bool ended = waitUntil([&] { return !screen.has(camera); });
        advanceClock(500ms);
        return ended && screen.has(message);
    }

    QImage buttonFace() const { return screen.screenshot().copy(screen.frame(camera).toRect()); }

    // Members are destroyed in reverse order, so the SDK goes before the server and the window it
    // works with.
    HostApp host;
    ViewProbe screen{host};
    LoopbackServer dashboard;
    SdkFixture sdk;
};

TEST_F(ElementSelectorTest, TheLinkLeadsToAnUploadOfTheHostAlone) {
    host.nameField->setEchoMode(QLineEdit::Password);
    host.nameField->setText("hunter2");
    // Taken before the link puts the button on the screen, so an equal upload proves that the
    // button was left out. QImage finds pictures of different formats unequal, hence the
    // conversion to the format of a decoded opaque PNG.
    const QImage hostAlone = screen.screenshot().convertToFormat(QImage::Format_RGB32);
    openLink(dashboard.origin());
    screen.savePng("selector");
    ASSERT_TRUE(captureEndsWith(successMessage));
    screen.savePng("selector-success");

    ASSERT_EQ(dashboard.requests().size(), 1);
    const auto request = dashboard.requests(uploadPath).first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.form["uuid"].content, "capture-1");
    EXPECT_EQ(request.form["screenshot"].fileName, "screenshot.png");
    EXPECT_TRUE(QImage::fromData(request.form["screenshot"].content, "PNG") == hostAlone);
    // What was typed into a password field must not travel with the elements; the search is for
    // its Base64 form.
    EXPECT_FALSE(request.form["elements"].content.contains(QByteArray("hunter2").toBase64()));

    QWidgetList resolved;
    for (const QJsonValue& element : json(request.form["elements"].content).toArray()) {
        resolved << ElementSelectorService::viewForPath(element["viewPathIdentifier"].toString());
        // Stops at a path that leads to no widget, before the frame of a null one is asked for.
        ASSERT_TRUE(resolved.last()) << element["viewPathIdentifier"].toString().toStdString();
        const QJsonValue at = element["position"];
        EXPECT_EQ(frameInWindow(resolved.last()),
                  QRect(at["left"].toInt(), at["top"].toInt(), at["width"].toInt(), at["height"].toInt()));
    }
    EXPECT_THAT(resolved, testing::IsSupersetOf(QWidgetList{&host, host.primaryButton, host.rows[3]}));
    EXPECT_FALSE(resolved.contains(host.firstButton));
}

TEST_F(ElementSelectorTest, CountsDownFromThreeAfterTheLatestTap) {
    dashboard.staySilent(uploadPath);
    openLink(dashboard.origin());
    screen.click(camera);
    screen.savePng("selector-countdown");
    const QImage three = buttonFace();
    advanceClock(2s);
    EXPECT_FALSE(buttonFace() == three);
    screen.click(camera);
    EXPECT_TRUE(buttonFace() == three);

    // The second tap came at 2 s and starts the count again, so the upload is due 5 s after the
    // first tap, not 3 s: nothing at 4999 ms, and one request after the last millisecond.
    advanceClock(2999ms);
    EXPECT_FALSE(wasLogged("Beginning screenshot upload"));
    advanceClock(1ms);
    EXPECT_TRUE(waitUntil([&] { return dashboard.requests().size() == 1; }));
    advanceClock(10s);
    EXPECT_EQ(loggedMessages().count("Beginning screenshot upload"), 1);
}

TEST_F(ElementSelectorTest, TheButtonIsDraggedAndAllAroundItReachesTheHost) {
    simulateSafeAreaInsets(&host, {0, 47, 0, 34});
    openLink(dashboard.origin());
    // The centre lies 60 above the bottom inset: 844 - 34 - 60 = 750. With a side of 50, the frame
    // starts at (170, 725).
    const QPointF start(195, 844 - 34 - 60);
    EXPECT_EQ(screen.frame(camera), QRectF(start - QPointF(25, 25), QSizeF(50, 50)));

    const QPointF overHostButton = frameInWindow(host.primaryButton).center();
    screen.drag(start, overHostButton);
    EXPECT_EQ(screen.frame(camera).center(), overHostButton);
    // 27 from the centre is 2 beyond the button's half width of 25, so a click there must count
    // for the host's button beneath.
    const QPointF onRing = overHostButton + QPointF(27, 0);
    EXPECT_EQ(screen.pixel(onRing), QColor(Qt::blue));
    screen.click(onRing);
    EXPECT_EQ(host.primaryClicks, 1);
    advanceClock(5s);
    EXPECT_FALSE(wasLogged("Beginning screenshot upload")) << "A drag is no tap";
}

TEST_F(ElementSelectorTest, EveryFailureShowsTheSameMessage) {
    const LoopbackServer untrusted;
    const QString dead = LoopbackServer::deadOrigin();
    // The dead origin is trusted, so that its failure comes from the connection and not from the
    // check of origins.
    buildSettings().trustedOrigins << dead;
    dashboard.respond(uploadPath, {.status = 500});
    expectError("Failed to upload screenshot data: 500");
    expectError("Failed to capture view hierarchy: Failed to capture screen");
    expectError("Failed to capture view hierarchy: Network request failed");

    for (const QString& origin : {untrusted.origin(), dashboard.origin(), dead}) {
        openLink(origin);
        EXPECT_TRUE(captureEndsWith(failureMessage)) << origin.toStdString();
        screen.savePng("selector-failure");
        // The message must be gone before the next round, which would otherwise find the old one
        // and pass.
        advanceClock(4s);
        EXPECT_FALSE(screen.has(failureMessage));
    }
    EXPECT_TRUE(untrusted.requests().isEmpty());
}

TEST_F(ElementSelectorTest, ANewLinkEndsTheRunningCountdown) {
    openLink(dashboard.origin());
    screen.click(camera);
    openLink(dashboard.origin());
    // Longer than the three seconds, so a countdown that outlived the second link would have begun
    // its upload by now.
    advanceClock(5s);
    EXPECT_FALSE(wasLogged("Beginning screenshot upload"));
    EXPECT_EQ(screen.labels().count(camera), 1);
}

} // namespace
} // namespace kestrelon::test
