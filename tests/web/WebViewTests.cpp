/*
 * Shows real web pages inside a video block and judges them by the colour of a pixel and by the
 * requests that reach a loopback server. Web views have to be enabled before a block with a page
 * is shown, which the fixture does in its constructor.
 */
#include "harness/LoopbackServer.h"
#include "harness/ViewHarness.h"

#include "views/blocks/VideoBlockView.h"

#include <kestrelon/KestrelonWeb.h>

#include <QWebEngineView>

namespace kestrelon::test {
namespace {

class EmbeddedPage : public testing::Test {
protected:
    EmbeddedPage() { enableWebViews(); }

    View page(const QString& path, const QByteArray& html) {
        server.respond(path, {.body = "<!doctype html>" + html, .contentType = "text/html"});
        return VideoBlockView{{server.url(path).toString()}};
    }

    bool comesToShow(const QColor& color) const {
        // The middle of the window, which lies inside the 320 by 180 box of the page.
        return waitUntil([&] { return ui.pixel({160, 150}) == color; });
    }

    LoopbackServer server;
    ViewHarness ui{EmptyView(), {320, 300}};
};

TEST_F(EmbeddedPage, ShowsInItsBoxAndLoadsAgainOnlyForAnotherAddress) {
    const View red = page("/red", "<body style='background:#f00'>");
    const View blue = page("/blue", "<body style='background:#00f'>");
    // Another text colour updates the view tree but not the address, so the page must stay loaded;
    // the hidden blue block must load nothing.
    const auto step = [&](const QColor& textColor) { return red.background(blue.hidden()).foregroundColor(textColor); };
    ui.setView(step(Qt::black));
    ASSERT_TRUE(comesToShow(Qt::red));
    ui.setView(step(Qt::green));
    ASSERT_TRUE(comesToShow(Qt::red));
    EXPECT_EQ(ui.window().findChild<QWebEngineView*>()->size(), QSize(320, 180));
    EXPECT_TRUE(server.requests("/blue").isEmpty());

    ui.setView(blue);
    EXPECT_TRUE(comesToShow(Qt::blue));
    EXPECT_EQ(server.requests("/red").size(), 1);
}

TEST_F(EmbeddedPage, TakesClicksAndCannotBlockTheHostWithADialog) {
    // The handler removes itself first, so repeated clicks do no harm, and the page turns blue
    // only once all three dialog calls have returned.
    ui.setView(page("/", "<html style='background:#f00;height:100%' "
                         "onclick='this.onclick=null;alert(1);confirm(2);prompt(3);this.style.background=\"#00f\"'>"));
    ASSERT_TRUE(comesToShow(Qt::red));
    // A page that has just been drawn may not take input yet.
    EXPECT_TRUE(waitUntil([&] {
        ui.click(QPointF(160, 150));
        return ui.pixel({160, 150}) == QColor(Qt::blue);
    }));
}

} // namespace
} // namespace kestrelon::test
