/*
 * Follows a link action to where it opens: with no web view factory the system gets the address,
 * and with one the page appears inside the app. Each test sets the factory, if it needs one,
 * before it follows the link, then looks for the page in the host's widget tree and for the
 * address among the opened ones.
 */
#include "harness/HostApp.h"
#include "harness/OpenedUrls.h"
#include "harness/SdkFixture.h"
#include "harness/ViewHarness.h"
#include "model/Action.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QDialog>
#include <QLabel>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class InAppBrowser : public testing::Test {
protected:
    InAppBrowser() { sdk.boot(); }
    // The factory is set outside the fixture and would outlast it, while the test without web
    // views needs none to be set.
    ~InAppBrowser() override { setWebViewFactory(nullptr); }

    void followLink() {
        sdk.facade().executeLinkAction({.value = url.toString()}, false);
        advanceClock(1s);
    }

    static QWidget* makePage(const QUrl& url, QWidget* parent) {
        auto* page = new QLabel(url.toString(), parent);
        page->setObjectName("page");
        return page;
    }

    // The search goes through all descendants of the host, dialogs included, and gives null when
    // no page is open.
    QLabel* page() const { return host.findChild<QLabel*>("page"); }

    const QUrl url{"https://example.test/pricing"};
    HostApp host;
    ViewProbe screen{host};
    OpenedUrls opened;
    SdkFixture sdk;
};

TEST_F(InAppBrowser, WithoutWebViewsTheSystemOpensTheLink) {
    followLink();
    EXPECT_THAT(opened.urls(), ElementsAre(url));
    EXPECT_FALSE(screen.has("Done"));
}

TEST_F(InAppBrowser, ShowsThePageUntilItIsClosedOrTheSdkIsReleased) {
    setWebViewFactory(makePage);
    followLink();
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->text(), url.toString());
    EXPECT_THAT(opened.urls(), IsEmpty());
    screen.savePng("in-app-browser");

    screen.click("Open in Browser");
    EXPECT_THAT(opened.urls(), ElementsAre(url));
    // The page stays open when its address is handed to the system, so there is still a button to
    // close it.
    screen.click("Done");
    advanceClock(1s);
    EXPECT_FALSE(page());

    followLink();
    ASSERT_TRUE(page());
    sdk.engagement.reset();
    settle();
    EXPECT_FALSE(page());
}

TEST_F(InAppBrowser, OpensOverAModalDialogButNotInAToolWindowThatHasTheFocus) {
    setWebViewFactory(makePage);
    QWidget palette(&host, Qt::Tool);
    showAndActivate(palette);
    followLink();
    ASSERT_TRUE(page());
    // The tool window has the focus, yet the page belongs in the host's main window.
    EXPECT_EQ(page()->window(), &host);
    screen.click("Done");
    // The first page has to be gone before the next link, or page() could find it instead of the
    // one over the dialog.
    advanceClock(1s);

    const QDialog* dialog = host.openDialog();
    followLink();
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->window(), dialog);
}

} // namespace
} // namespace kestrelon::test
