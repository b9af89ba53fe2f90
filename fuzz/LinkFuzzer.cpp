// The input is a link that opens the app and, on a second line, a selector. Both go to the running SDK of a real host.

#include "Fuzzing.h"

#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/SdkFixture.h"
#include "presentation/EngagementWindowManager.h"
#include "sdk/KestrelonEngagementImpl.h"
#include "targeting/ElementSelectorService.h"
#include "targeting/Visibility.h"

namespace kestrelon::fuzz {
namespace {

using namespace test;

struct App {
    App() {
        sdk.boot();
        // A link that breaks out of its literal either spoils the script, which logs an error, or gets to call this.
        sdk.facade().contextManager().evaluate("globalThis.x = () => console.error('A link ran as a script')");
    }

    HostApp host;
    SdkFixture sdk{{nudgeJson({stepJson(bannerJson())})}};
};

void open(const App& app, const QUrl& url) {
    if (!app.sdk.engagement->handleUrl(url))
        return;
    require(url.scheme().startsWith("ksn-"), "other links are left to the host");
    settle();
    app.sdk.windowManager().hideElementSelector();
    app.sdk.facade().stopDebugSession();
    app.sdk.engagement->closeAll();
    settle();
}

void find(const App& app, const QString& selector) {
    if (QWidget* view = ElementSelectorService::viewForPath(selector)) {
        require(view->window() == &app.host, "a selector names a view of the host");
        isOnScreen(view);
    }
}

} // namespace

void fuzzOne(const QString& input) {
    static const auto& app = *new App;
    open(app, QUrl(input.section('\n', 0, 0)));
    find(app, input.section('\n', 1));
}

} // namespace kestrelon::fuzz
