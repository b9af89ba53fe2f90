/*
 * Boots the SDK against loopback servers and drives it from outside: a link opens the selector, a
 * mouse click starts a capture, and a refresh brings in nudges. The constructor leaves it booted;
 * capture() and show() need its engagement, so they must come before release(). Both move the test
 * clock on themselves, and a step that fails is reported as a failure of the running test.
 */
#include "InjectedSdk.h"

#include "HostWidgets.h"
#include "OurViews.h"
#include "harness/NudgeFixtures.h"
#include "platform/BuildSettings.h"

#include <QUrlQuery>

namespace kestrelon::test {
namespace {

constexpr auto uploadPath = "/a/upload-mobile-screenshot/";
constexpr auto camera = "Capture Screen";
constexpr auto captured = "Screenshot captured successfully! Continue to selecting on the dashboard.";
constexpr auto beginning = "Beginning screenshot upload";

// A missing key reads as 0, and so does a number with a fraction: toInt() gives 12 for 12 but its
// default, 0, for 12.5.
QRect rect(const QJsonValue& at) {
    return {at["left"].toInt(), at["top"].toInt(), at["width"].toInt(), at["height"].toInt()};
}

} // namespace

InjectedSdk::InjectedSdk() {
    // The origin trusted here is the one that capture() puts into its link. It and the reply to
    // the upload are in place before the SDK boots.
    buildSettings().trustedOrigins = {dashboard.origin()};
    dashboard.respond(uploadPath, {});
    sdk.boot();
}

InjectedSdk::~InjectedSdk() {
    // Does nothing more when the test has already released the SDK.
    release();
}

QList<InjectedSdk::Element> InjectedSdk::capture() const {
    QUrl link("ksn-app://qv/element-selector");
    link.setQuery(QUrlQuery{{"uuid", "stranger-capture"}, {"origin", dashboard.origin()}});
    EXPECT_TRUE(sdk.engagement->handleUrl(link));
    settle();
    // Requests and log lines pile up over the test, so the counts from before the click tell this
    // capture from an earlier one. After one upload `earlier` is 1, and the wait below ends at the
    // second.
    const qsizetype earlier = dashboard.requests(uploadPath).size();
    const qsizetype logged = loggedMessages().size();
    const qsizetype begun = loggedMessages().count(beginning);
    // Kept from before the click, so that the failure message can say where the camera was.
    const auto cameraView = findOurs(camera);
    if (!clickOurs(camera))
        return {};
    advanceClock(3s);
    if (loggedMessages().count(beginning) == begun) {
        // Names the widget now at the camera's centre, which shows whether something else lay over
        // it and took the click.
        const QWidget* at = cameraView->window->childAt(cameraView->shownFrame.center());
        ADD_FAILURE() << "The click on the selector's camera at " << printed(cameraView->shownFrame) << " in "
                      << qPrintable(describe(cameraView->window)) << " started no capture; " << qPrintable(describe(at))
                      << " lies there; the SDK logged:\n"
                      << qPrintable(loggedMessages().mid(logged).join('\n'));
        return {};
    }
    const bool uploaded = waitUntil([&] { return dashboard.requests(uploadPath).size() > earlier; });
    EXPECT_TRUE(uploaded) << "The selector uploaded nothing";
    advanceClock(500ms);
    EXPECT_TRUE(waitUntil([] { return !findOurs(camera); })) << "The selector's camera stayed";
    EXPECT_TRUE(findOurs(captured)) << "No message said that the capture succeeded";
    // Toasts belong to the process: none is left for what follows.
    advanceClock(5s);
    // Returns only now, so that the time for the toasts has passed after a failed upload too. Past
    // this point the list of requests is not empty, as last() requires.
    if (!uploaded)
        return {};

    const auto request = dashboard.requests(uploadPath).last();
    EXPECT_EQ(request.form["uuid"].content, "stranger-capture");
    QList<Element> elements;
    for (const QJsonValue& element : json(request.form["elements"].content).toArray())
        elements.append({element["viewPathIdentifier"].toString(), rect(element["position"])});
    EXPECT_FALSE(elements.isEmpty()) << "The capture holds no element";
    return elements;
}

void InjectedSdk::show(const QJsonObject& nudge) {
    // The server gets the whole list each time, so nudges from earlier calls are still served.
    nudges_.append(nudge);
    sdk.serve(nudges_);
    sdk.engagement->refresh();
    const QString title = nudge["title"].toString();
    // The wait goes by title: a title that an earlier nudge already used would end it before the
    // new one arrives.
    const auto isLoaded = [&] {
        return std::ranges::any_of(sdk.engagement->list(), [&](const auto& entry) { return entry.title == title; });
    };
    // A failure here returns from show() only; the calling test runs on, with nothing shown.
    ASSERT_TRUE(waitUntil(isLoaded)) << "The refresh never brought " << qPrintable(title);
    sdk.engagement->show(nudge["flagKey"].toString());
    advanceClock(1s);
}

QStringList InjectedSdk::story() const {
    QStringList lines;
    for (const SdkFixture::Event& event : sdk.events()) {
        // Keeps the last word of the type: one that ends in " Viewed", with step index 0, becomes
        // "Viewed 0". An event without a step index leaves a trailing space.
        const QString name = event.type.section(' ', -1);
        lines << name + ' ' + event.properties["step_index"].toString();
    }
    return lines;
}

void InjectedSdk::release() {
    if (!sdk.engagement)
        return;
    // The order matters: shut down, let pending events run while the engagement still exists, then
    // destroy it. The null pointer left behind is what makes a second call return early.
    sdk.engagement->shutdown();
    settle();
    sdk.engagement.reset();
    settle();
    // Views of ours go with a deferred deletion.
    advanceClock(1s);
}

QJsonObject strangerNudge(qint64 id, const QJsonObject& formFactor, const QString& title, const QString& text) {
    // The step and the nudge share the title, and show() looks for the nudge's. The id also makes
    // the flag key, so 4 gives "stranger-4" and two nudges with one id would share a key.
    const QJsonObject step = stepJson(formFactor, {markdownJson(text), buttonJson("Got it")}, {{"title", title}});
    return nudgeJson({step}, {{"variantId", id},
                              {"flagKey", "stranger-" + QString::number(id)},
                              {"title", title},
                              {"triggerConfig", QJsonObject{{"type", "none"}}}});
}

} // namespace kestrelon::test
