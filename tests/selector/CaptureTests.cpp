/*
 * Checks what a captured window turns into and how its screenshot is sent: the list of visible
 * elements and its JSON, the multipart body, and the upload with its checks of origins, redirects
 * and errors. The upload tests use two loopback servers, of which only the dashboard starts out
 * trusted, so whatever wrongly reaches the other shows in its requests. Each upload waits for its
 * callback before the tests look at the requests and the log.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "harness/LoopbackServer.h"
#include "platform/BuildSettings.h"
#include "selector/CapturedElement.h"
#include "selector/MultipartFormBody.h"
#include "selector/ScreenshotUpload.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrelon::test {
namespace {

constexpr auto uploadPath = "/a/upload-mobile-screenshot/";

TEST(ElementCapture, WritesVisibleViewsWithTheirTruePositionsAndKeysInOrder) {
    QWidget window;
    window.resize(200, 100);
    // Made first, so it takes index 0 among the window's children: the panel is QWidget[1] in the
    // expected path although this view is left out.
    auto* hidden = new QWidget(&window);
    new QLabel("inside a hidden view", hidden);
    hidden->hide();
    auto* panel = new QWidget(&window);
    // Positions are set relative to the parent but captured relative to the window: the button at
    // (1, 2) in a panel at (10, 20) comes out at left 11 and top 22. The label starts at x 200 in
    // a window 200 wide, so it is left out.
    panel->setGeometry(10, 20, 100, 50);
    (new QPushButton("&Café", panel))->setGeometry(1, 2, 60, 30);
    (new QLabel("outside", &window))->setGeometry(200, 0, 10, 10);
    showAndActivate(window);

    // Numbers go to the written elements alone, parents first, so the views left out leave no gap.
    // The button's text is encoded without its mnemonic's ampersand.
    EXPECT_EQ(encodeElements(captureVisibleElements().value()),
              R"([{"type":"view","position":{"top":0,"width":200,"left":0,"height":100},"clickable":false,)"
              R"("zIndex":1,"viewPathIdentifier":"QWidget"},)"
              R"({"type":"view","position":{"top":20,"width":100,"left":10,"height":50},"clickable":false,)"
              R"("zIndex":2,"viewPathIdentifier":"QWidget > QWidget[1]"},)"
              R"({"type":"button","textBase64":"Q2Fmw6k=","position":{"top":22,"width":60,"left":11,"height":30},)"
              R"("clickable":true,"zIndex":3,"viewPathIdentifier":"QWidget > QWidget[1] > QPushButton[0]"}])");
}

TEST(ElementCapture, TellsKindsApartAndNeverTakesAHiddenText) {
    const auto field = [](QLineEdit::EchoMode mode) {
        auto* edit = new QLineEdit("secret");
        edit->setEchoMode(mode);
        return edit;
    };
    auto* image = new QLabel;
    image->setPixmap(QPixmap(8, 8));
    auto* disabled = new QPushButton;
    disabled->setEnabled(false);
    // Of the echo modes, only the normal one yields the text ("secret" in base64); the others
    // still report a clickable text field.
    const std::tuple<QWidget*, QString, std::optional<QString>, bool> cases[] = {
        {new QLabel(""), "label", "", false},
        {image, "image", std::nullopt, false},
        {disabled, "button", std::nullopt, false},
        {new QPlainTextEdit("note"), "textview", "bm90ZQ==", true},
        {new QListWidget, "scrollview", std::nullopt, true},
        {field(QLineEdit::Normal), "textfield", "c2VjcmV0", true},
        {field(QLineEdit::Password), "textfield", std::nullopt, true},
        {field(QLineEdit::NoEcho), "textfield", std::nullopt, true},
        {field(QLineEdit::PasswordEchoOnEdit), "textfield", std::nullopt, true}};
    for (const auto& [view, type, text, clickable] : cases) {
        QWidget window;
        // The window deletes the view at the end of each round, so no earlier case is left to
        // capture. The parent is set before show(), since a child added to a window already shown
        // stays hidden.
        view->setParent(&window);
        view->resize(80, 40);
        window.show();
        // Element 0 is the window itself.
        const CapturedElement element = captureVisibleElements().value().at(1);
        EXPECT_EQ(std::tie(element.type, element.textBase64, element.clickable), std::tie(type, text, clickable));
    }
}

TEST(MultipartFormBody, HasItsFixedLayout) {
    MultipartFormBody form("B");
    form.addField("uuid", "u-1");
    form.addFile("screenshot", "screenshot.png", "image/png", "PNG");
    EXPECT_EQ(form.finalize(), "--B\r\nContent-Disposition: form-data; name=\"uuid\"\r\n\r\nu-1\r\n"
                               "--B\r\nContent-Disposition: form-data; name=\"screenshot\"; "
                               "filename=\"screenshot.png\"\r\nContent-Type: image/png\r\n\r\nPNG\r\n--B--");
}

struct UploadTest : testing::Test {
    UploadTest() {
        // Assigned afresh for each test, so an origin that one test adds is not still trusted in
        // the next.
        buildSettings().trustedOrigins = {"https://dashboard.invalid", dashboard.origin()};
        dashboard.respond(uploadPath, {.status = 201});
    }

    // The error's description; empty for success.
    static QString upload(const QString& origin) {
        // Unset until the callback runs, which tells an upload that never answers from one that
        // succeeds. The callback writes to it, so it is declared before the subscription and
        // outlives it.
        std::optional<QString> result;
        const Subscription upload = captureAndUpload(
            "u-1", QUrl(origin), [&](const auto& error) { result = error ? error->description() : QString(); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or("no result");
    }

    HostApp host;
    LoopbackServer dashboard;
    LoopbackServer stranger;
};

TEST_F(UploadTest, WritesSizesAlikeInAnyLocaleUnderAFreshBoundary) {
    // German writes a decimal comma, so a size formatted by the default locale would arrive as
    // "390,0". The default is process-wide and therefore set back before the second upload.
    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(upload(dashboard.origin()), "");
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(upload(dashboard.origin()), "");

    const auto requests = dashboard.requests(uploadPath);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].form["width"].content, "390.0");
    EXPECT_EQ(requests[0].form["height"].content, "844.0");
    EXPECT_THAT(requests[0].headers["content-type"].toStdString(),
                testing::MatchesRegex("multipart/form-data; boundary=[0-9A-F-]{36}"));
    EXPECT_NE(requests[0].headers["content-type"], requests[1].headers["content-type"]);
}

TEST_F(UploadTest, SendsNothingButToABareTrustedOrigin) {
    const QString trusted = dashboard.origin();
    // Putting the stranger behind an @ turns the trusted host into mere user information: in
    // h:1@s:2 the host is s. The https case differs from the trusted origin in its scheme alone.
    for (const QString& origin :
         {stranger.origin(), trusted + "/other", trusted + "//", trusted + "/?x=", trusted + "?", trusted + "#",
          QString(trusted).replace("//", "//user@"), QString(trusted).replace("http", "https"),
          trusted + "@" + stranger.origin().section("//", 1), QString("file:///tmp"), QString()})
        EXPECT_EQ(upload(origin), "Failed to capture screen") << origin.toStdString();
    EXPECT_TRUE(dashboard.requests().isEmpty());
    EXPECT_TRUE(stranger.requests().isEmpty());
    // Each says why, without the user information.
    const QStringList warnings = loggedMessages(KestrelonLogLevel::warn);
    ASSERT_EQ(warnings.size(), 11);
    EXPECT_EQ(warnings[0], "Refused to upload a screenshot to " + stranger.origin() +
                               ": the dashboard's origin is not among the trusted origins, which the build setting "
                               "KESTRELON_TRUSTED_ORIGINS lists");
    EXPECT_EQ(warnings[1], "Refused to upload a screenshot to " + trusted +
                               "/other: a dashboard's origin is its scheme, host and port, without user "
                               "information, path, query or fragment");
    EXPECT_FALSE(warnings.join('\n').contains("user@"));
    EXPECT_FALSE(wasLogged("Capturing"));

    // One slash at the end is accepted, and the upload path with its own slash is put behind it,
    // so the request arrives under a double slash.
    dashboard.respond(QString("/") + uploadPath, {});
    EXPECT_EQ(upload(trusted + "/"), "");
    EXPECT_TRUE(wasLogged("Beginning screenshot upload"));
}

TEST_F(UploadTest, FollowsARedirectOnlyToATrustedOrigin) {
    stranger.respond("/moved", {});
    // A 307 keeps the method and the body, so following it would hand the screenshot to the
    // stranger; the status becomes the error instead.
    dashboard.respond(uploadPath, {.status = 307, .headers = {{"Location", stranger.url("/moved").toString()}}});
    expectError("Failed to upload screenshot data: 307");
    EXPECT_NE(upload(dashboard.origin()), "");
    EXPECT_TRUE(stranger.requests().isEmpty());

    buildSettings().trustedOrigins << stranger.origin();
    EXPECT_EQ(upload(dashboard.origin()), "");
    EXPECT_EQ(stranger.requests().value(0).form["uuid"].content, "u-1");
}

TEST_F(UploadTest, FailsOnARedirectThatWouldLeaveTheFormBehind) {
    // This page is on the trusted server and answers with success, so following the redirect would
    // pass for an upload, although clients usually repeat the POST as a GET without the form.
    dashboard.respond("/sign-in", {});
    for (const int status : {301, 302, 303}) {
        dashboard.respond(uploadPath, {.status = status, .headers = {{"Location", "/sign-in"}}});
        expectError(QString("Failed to upload screenshot data: %1").arg(status));
        EXPECT_EQ(upload(dashboard.origin()), "Failed to capture screen") << status;
    }
    EXPECT_TRUE(dashboard.requests("/sign-in").isEmpty());
}

TEST_F(UploadTest, SaysWhyItFailed) {
    dashboard.respond(uploadPath, {.status = 400, .body = "No such capture"});
    expectError("Failed to upload screenshot data: 400 No such capture");
    EXPECT_NE(upload(dashboard.origin()), "");

    // These bytes are not valid UTF-8, so fixed words stand in the message in place of the body.
    dashboard.respond(uploadPath, {.status = 500, .body = "\xff\xfe"});
    expectError("Failed to upload screenshot data: 500 Unknown error");
    EXPECT_NE(upload(dashboard.origin()), "");

    // Without a visible window the capture fails before anything is sent, so the request count
    // stays at two.
    host.hide();
    expectError("Failed to perform capture, could not find active window");
    EXPECT_NE(upload(dashboard.origin()), "");
    EXPECT_EQ(dashboard.requests().size(), 2);
}

} // namespace
} // namespace kestrelon::test
