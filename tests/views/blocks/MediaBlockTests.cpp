/*
 * Drives the image decoder, the image and video blocks and the link helpers with small made-up
 * files, demo media and a loopback web server. A block test registers its answers first, shows a
 * block in a window 320 wide, then waits for a pixel, a request or the invalidation count to prove
 * that the load got through. Downloads finish in their own time while fades and frames follow the
 * test clock, so a wait that depends on a fade advances the clock in each poll.
 */
#include "BlockFixture.h"

#include "harness/OpenedUrls.h"
#include "platform/TaskQueue.h"
#include "surveys/StepEnvironment.h"
#include "views/blocks/ImageBlockView.h"
#include "views/blocks/ImageDecoder.h"
#include "views/blocks/VideoBlockView.h"
#include "views/blocks/VideoLinks.h"

#include <future>

namespace kestrelon::test {
namespace {

// One pixel; each frame has a delay in hundredths of a second, or no control block at all.
QByteArray gif(const QList<std::optional<char>>& delays) {
    QByteArray data = "GIF89a" + QByteArray::fromHex("0100 0100 800000 ff0000 0000ff");
    for (const std::optional<char> delay : delays) {
        if (delay)
            data += QByteArray::fromHex("21f9 0400") + *delay + QByteArray::fromHex("000000");
        data += QByteArray::fromHex("2c 0000 0000 0100 0100 00 02 024401 00");
    }
    return data + ';';
}

TEST(ImageDecoder, AddsUpTheDelaysOfAGif) {
    // The total fits a delay of 1 counting as 0.02 s: 0.02 + 0.10 + 0.05 = 0.17. Below, 0.02 for
    // the zero delay and 0.10 for each frame without a control block make 0.22.
    EXPECT_NEAR(decodeImage(gif({1, 10, 5})).duration.count(), 0.17, 1e-9);
    EXPECT_NEAR(decodeImage(gif({0, std::nullopt, std::nullopt})).duration.count(), 0.22, 1e-9);
    EXPECT_EQ(decodeImage(gif({7})).frames.size(), 1);
}

TEST(ImageDecoder, SurvivesAGifThatIsCutOffAnywhere) {
    const QByteArray whole = gif({3, 3, 3});
    // Cuts run from zero bytes to one short of the whole. Frames may be lost, but two or more
    // frames with no duration would leave nothing to time them by.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        const DecodedImage image = decodeImage(whole.left(size));
        EXPECT_TRUE(image.frames.size() < 2 || image.duration > 0s) << size;
    }
}

TEST(ImageDecoder, ScalesAHugeImageDown) {
    // One bit stands for a pixel, so a row of 8000 takes 1000 bytes and the whole has 20 million
    // pixels.
    const QByteArray bitmap = "P4 8000 2500 " + QByteArray(1000 * 2500, '\0');
    const QSize size = decodeImage(bitmap).frames.value(0).size();
    // The result is near 7155 by 2236; rounding a side by one pixel shifts the product by some
    // 7000 at most, well inside the tolerance.
    EXPECT_NEAR(size.width() * double(size.height()), 16e6, 2e4);
    EXPECT_NEAR(size.width() / double(size.height()), 3.2, 0.01);
}

class MediaBlock : public testing::Test {
protected:
    ImageMeta image(const QString& path) const { return {.src = server.url(path).toString()}; }

    void show(const View& block) {
        // The measured size comes back through the member, and each request for a new layout, as
        // when a picture brings its own ratio, adds one to the count.
        ui.setView(asBlock(block, size).environment<LayoutInvalidationKey>([this] { ++invalidations; }));
        settle();
    }

    // Lets the fade run as well.
    bool comesToShow(QPointF point, const QColor& color) const {
        return waitUntil([&] {
            advanceClock(50ms);
            return ui.pixel(point) == color;
        });
    }

    bool hasRequested(const QString& path) const {
        return waitUntil([&] { return !server.requests(path).isEmpty(); });
    }

    // Members are destroyed in reverse order, so the window and its views go before the server,
    // the size and the counter that they use.
    LoopbackServer server;
    QSizeF size;
    int invalidations = 0;
    ViewHarness ui{EmptyView(), {320, 400}};
};

TEST_F(MediaBlock, AnImageTakesItsShareOfTheWidthAndItsOwnRatio) {
    server.respond("/a.png", solidPng({100, 200}, Qt::red));
    ImageMeta meta = image("/a.png");
    meta.style = {{"50%"}};
    int taps = 0;
    const View block = ImageBlockView{meta, [&] { ++taps; }};
    EXPECT_NEAR(HostingView(block.hidden()).sizeThatFits({.width = 320}).height(), 160 / 1.78, 1);

    show(block);
    ASSERT_TRUE(comesToShow({160, 160}, Qt::red));
    // Half the width is 160, and the ratio of 100 to 200 makes that 320 high. The picture is
    // centred from x = 80 to 240, so x = 78 is still background.
    EXPECT_EQ(size, QSizeF(320, 320));
    EXPECT_EQ(ui.pixel({78, 160}), QColor(Qt::white));
    EXPECT_EQ(ui.pixel({80, 0}), QColor(Qt::white)) << "The corner is round";

    // This lands left of the picture and still counts, for the tap area is the whole width of the
    // block.
    ui.click(QPointF(10, 160));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ui.elements(AccessibilityRole::button).size(), 1U);
    advanceClock(1s);
    EXPECT_FALSE(TaskQueue::earliestDeadline()) << "A still image runs no timer";
}

TEST_F(MediaBlock, AnImageLoadsOnceForEachSourceAndDropsAStaleDownload) {
    std::promise<void> permission;
    server.handle("/slow.png", [mayAnswer = permission.get_future().share()](const auto&) {
        mayAnswer.wait();
        return solidPng({10, 20}, Qt::green);
    });
    server.respond("/a.png", solidPng({40, 10}, Qt::red));
    server.respond("/b.png", solidPng({20, 10}, Qt::blue));

    show(ImageBlockView{image("/a.png")});
    EXPECT_TRUE(comesToShow({160, 40}, Qt::red));
    show(ImageBlockView{image("/a.png")});
    EXPECT_EQ(invalidations, 1);

    show(ImageBlockView{image("/slow.png")});
    // The slow request has to be under way before its source is replaced, or there would be no
    // stale answer to drop.
    EXPECT_TRUE(hasRequested("/slow.png"));
    show(ImageBlockView{image("/b.png")});
    // The answer is let go only after the switch. If it were taken, the 10 by 20 picture would
    // make the block green and 640 high; 20 by 10 gives 160.
    permission.set_value();
    EXPECT_TRUE(comesToShow({160, 40}, Qt::blue));
    EXPECT_EQ(size, QSizeF(320, 160));
    EXPECT_EQ(server.requests("/a.png").size(), 1);
}

TEST_F(MediaBlock, ABrokenImageKeepsItsPlaceholderAndLogsOnlyWithoutAnAnswer) {
    server.respond("/page", {.status = 404, .body = "<html>Gone</html>"});
    const QString dead = LoopbackServer::deadOrigin() + "/a.png";
    const QString file = QUrl::fromLocalFile(sourcePath("demo/media/loop.gif")).toString();
    expectError("Failed to load image from " + dead + ": ");
    expectError("Failed to load image from " + file + ": ");
    expectError("Failed to load image from " + LoopbackServer::deadOrigin() + "/b.png: ");
    // The password is in the address that the block gets, while the message expected above names
    // the address without it.
    const QString withPassword = LoopbackServer::deadOrigin().replace("//", "//user:secret@") + "/b.png";

    for (const QString& src : {image("/page").src, dead, file, withPassword}) {
        show(ImageBlockView{{.src = src}});
        EXPECT_TRUE(waitUntil([&] {
            advanceClock(200ms);
            return ui.pixel({20, 20}) != QColor(Qt::white);
        }));
        EXPECT_NEAR(size.height(), 320 / 1.78, 1);
    }
    EXPECT_EQ(invalidations, 0);
    EXPECT_FALSE(wasLogged("secret"));
}

TEST_F(MediaBlock, AGifPlaysOnTheClockAndLoops) {
    server.respond("/loop.gif", {.body = demoMedia("loop.gif")});
    const Seconds duration = decodeImage(demoMedia("loop.gif")).duration;
    show(ImageBlockView{image("/loop.gif")});
    ASSERT_TRUE(waitUntil([&] { return invalidations == 1; }));
    // The fade has to be over before the first shot, or the shot taken one whole loop later could
    // not equal it.
    advanceClock(270ms);

    const QImage first = ui.screenshot();
    EXPECT_TRUE(TaskQueue::earliestDeadline()) << "The next frame is asked for";
    advanceClock(duration / 2);
    EXPECT_NE(ui.screenshot(), first);
    advanceClock(duration / 2);
    EXPECT_EQ(ui.screenshot(), first);
}

TEST_F(MediaBlock, AMeasuringCopyLoadsNothing) {
    const VideoMeta video{server.url("/copy.mp4").toString()};
    show(VStack({View(ImageBlockView{image("/copy.png")}).hidden(), View(VideoBlockView{video}).hidden(),
                 ImageBlockView{image("/live.png")}}));
    // The live image is last in the same stack, so once its request is in, the hidden copies have
    // had their chance to ask.
    ASSERT_TRUE(hasRequested("/live.png"));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(MediaBlock, AnMp4IsCheckedThenPlaysAndPausesAtAClick) {
    server.respond("/clip.MP4", {.body = demoMedia("clip.mp4"), .contentType = "video/mp4"});
    const View video = VideoBlockView{{server.url("/clip.MP4?v=2").toString()}};
    // The crop leaves out the middle and the lowest ten rows of the 320 by 180 player, so a change
    // there does not pass for playback.
    const auto picture = [&] { return ui.screenshot().copy(0, 0, 120, 170); };
    show(video);
    ASSERT_TRUE(waitUntil([&] { return ui.pixel({20, 20}) != QColor(Qt::black); })) << "The first frame shows";
    EXPECT_EQ(size, QSizeF(320, 180));
    EXPECT_EQ(server.requests().first().method, "HEAD");

    const QImage poster = picture();
    ui.click("Play");
    EXPECT_TRUE(waitUntil([&] { return picture() != poster; }));
    // Showing the same block again must keep the running player, or there would be no Pause to
    // click.
    show(video);
    ui.click("Pause");
    EXPECT_TRUE(waitUntil([&] { return ui.has("Play"); }));

    ui.click("Play");
    ui.host().hide();
    ASSERT_TRUE(waitUntil([&] { return ui.host().accessibilityElements().at(0).label == "Play"; }));
}

TEST_F(MediaBlock, ADeadVideoLeavesAnEmptyPlayer) {
    // The headers announce a video, so the check passes and the player asks a second time; only
    // the bytes themselves turn out not to play.
    server.respond("/junk.mp4", {.body = QByteArray(5000, 'x'), .contentType = "video/mp4"});
    show(VideoBlockView{{server.url("/gone.mp4").toString()}});
    ASSERT_TRUE(hasRequested("/gone.mp4"));
    show(VideoBlockView{{server.url("/junk.mp4").toString()}});
    ASSERT_TRUE(waitUntil([&] { return server.requests("/junk.mp4").size() > 1 && !ui.has("Play"); }));
    EXPECT_EQ(ui.pixel({160, 90}), QColor(Qt::black));
    EXPECT_EQ(server.requests("/gone.mp4").size(), 1);
}

TEST_F(MediaBlock, AVideoThatStallsHoldsNothingUp) {
    // No value is ever set. The promise dies at the end of the test body, before the fixture's
    // server, and a broken promise also ends the wait in the handler.
    std::promise<void> permission;
    server.handle("/stall.mp4", [mayAnswer = permission.get_future().share()](const LoopbackServer::Request& request) {
        if (request.method != "HEAD")
            mayAnswer.wait();
        return LoopbackServer::Response{};
    });
    show(VideoBlockView{{server.url("/stall.mp4").toString()}});
    // The second request is the player's own and now hangs; the click and the removal of the view
    // have to return all the same.
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() > 1; }));
    ui.click("Play");
    show(EmptyView());
    EXPECT_TRUE(ui.elements().empty());
}

TEST_F(MediaBlock, AFileOfThisMachinePlaysWithoutAsking) {
    const QString path = sourcePath("demo/media/clip.mp4");
    show(VideoBlockView{{QUrl::fromLocalFile(path).toString()}});
    EXPECT_EQ(size, QSizeF(320, 180));
    ASSERT_TRUE(waitUntil([&] { return ui.pixel({20, 20}) != QColor(Qt::black); })) << "The first frame shows";
    EXPECT_TRUE(ui.has("Play"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MediaBlock, AnMp4OfAnyAddressGetsAPlayerAndOnlyWebAddressesAPage) {
    const std::vector<std::pair<QString, double>> cases = {
        {"", 0},
        {"http://[", 0},
        {"javascript:alert(1)", 0},
        {"file:///tmp/page.html", 0},
        {"clip.mp4", 180},
        {"ftp://files.test/a.mp4", 180},
        {"file:///nowhere/a.MP4", 180},
    };
    for (const auto& [src, height] : cases) {
        show(VideoBlockView{{src}});
        EXPECT_EQ(ui.host().sizeThatFits({.width = 320}).height(), height) << src.toStdString();
    }
    EXPECT_TRUE(server.requests().empty()) << "Nothing but a web address is asked for";
}

TEST_F(MediaBlock, WithoutAWebViewAnEmbedIsATileThatOpensTheBrowser) {
    OpenedUrls opened;
    show(VideoBlockView{{"https://www.youtube.com/watch?v=abc"}});
    EXPECT_EQ(size, QSizeF(320, 180));
    EXPECT_LT(ui.pixel({20, 20}).lightness(), 100) << "Dark behind its white caption";
    ui.click("Watch on youtube.com");
    EXPECT_EQ(opened.urls(), QList<QUrl>{QUrl("https://www.youtube.com/watch?v=abc")});
}

TEST(VideoLinks, ShareLinksBecomeEmbedAddresses) {
    using Case = std::tuple<std::optional<QUrl> (*)(const QUrl&), const char*, const char*>;
    // YouTube links match on exact hosts, whatever the case, user or port, so music.youtube.com
    // and notyoutube.com are refused. An id must stay one path segment: the slash in "../a" is
    // encoded, and a bare ".." is refused since encoding cannot disarm it. For Vimeo, 123 counts
    // before a closing "video" but not before "name", and 9223372036854775808 is one more than a
    // signed 64-bit number holds. Loom takes just the segment after "share" and keeps its escapes.
    const std::vector<Case> cases = {
        {youTubeEmbedURL, "https://m.youtube.com/watch?t=1&v=a_B-1", "https://www.youtube.com/embed/a_B-1"},
        {youTubeEmbedURL, "http://me@YOUTU.be:81/abc", "https://www.youtube.com/embed/abc"},
        {youTubeEmbedURL, "https://youtube.com/shorts/abc", "https://www.youtube.com/embed/abc"},
        {youTubeEmbedURL, "https://youtube.com/watch?v=../a%3Fb", "https://www.youtube.com/embed/..%2Fa%3Fb"},
        {youTubeEmbedURL, "https://youtube.com/watch?v=..", ""},
        {youTubeEmbedURL, "https://music.youtube.com/watch?v=abc", ""},
        {youTubeEmbedURL, "https://youtube.com./watch?v=abc", ""},
        {youTubeEmbedURL, "https://notyoutube.com/watch?v=abc", ""},
        {youTubeEmbedURL, "youtu.be/abc", ""},
        {vimeoEmbedURL, "https://vimeo.com/groups/x/videos/123/video/", "https://player.vimeo.com/video/123"},
        {vimeoEmbedURL, "https://player.vimeo.com/video/+5", "https://player.vimeo.com/video/+5"},
        {vimeoEmbedURL, "https://vimeo.com/123/name", ""},
        {vimeoEmbedURL, "https://vimeo.com/%20123", ""},
        {vimeoEmbedURL, "https://vimeo.com/9223372036854775808", ""},
        {vimeoEmbedURL, "https://vimeo.com/", ""},
        {loomEmbedURL, "https://loom.com/share/abc/more?sid=1", "https://www.loom.com/embed/abc"},
        {loomEmbedURL, "https://loom.com/share/a%2Fb%3Fc%23d", "https://www.loom.com/embed/a%2Fb%3Fc%23d"},
        {loomEmbedURL, "https://loom.com/share/", ""},
        {loomEmbedURL, "https://loom.com/embed/abc", ""},
    };
    for (const auto& [embedURL, link, expected] : cases)
        EXPECT_EQ(embedURL(QUrl(link)).value_or(QUrl()).toEncoded(), expected) << link;
}

TEST(VideoLinks, AFileIsPlayedOverHttpsUnlessItIsOnThisMachine) {
    EXPECT_EQ(playableURL(QUrl("HTTP://cdn.test/a.mp4?x=1")), QUrl("https://cdn.test/a.mp4?x=1"));
    // The host merely begins like a loopback address, so it is not this machine.
    EXPECT_EQ(playableURL(QUrl("http://127.0.0.1.cdn.test/a.mp4")).scheme(), "https");
    EXPECT_EQ(playableURL(QUrl("http://[::1]:8080/a.mp4")).scheme(), "http");
}

} // namespace
} // namespace kestrelon::test
