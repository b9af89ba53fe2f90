#include "sdk/InAppBrowser.h"

#include "platform/Localization.h"
#include "platform/OpenUrl.h"
#include "platform/host/ViewController.h"
#include "targeting/TargetLookup.h"
#include "ui/Sheet.h"
#include "ui/Ui.h"
#include "views/blocks/WebView.h"

namespace kestrelon {
namespace {

constexpr QColor barColor{247, 247, 249};
constexpr QColor ruleColor{0, 0, 0, 36};
constexpr QColor buttonColor{30, 97, 240};

struct BrowserPage {
    QUrl url;

    View body(const Environment& env) const {
        const View bar = HStack({barButton("Open in Browser", QFont::Normal, [url = url] { openUrl(url); }), Spacer(),
                                 barButton("Done", QFont::DemiBold, env.dismiss())});
        return VStack({.spacing = 0},
                      {bar.background(barColor), ColorView(ruleColor).frame({.height = 1}), WebView{url}});
    }

    static View barButton(const QString& title, QFont::Weight weight, const Callback& action) {
        return Button(action,
                      Text(localized(title)).font(systemFont(16, weight)).foregroundColor(buttonColor).padding(14));
    }
};

} // namespace

Subscription showInAppBrowser(const QUrl& url) {
    ViewController* root = viewControllerOf(activeWindow());
    if (!root || !hasWebViews())
        return {};
    QWidget* window = topMostViewController(root)->view()->window();
    return Subscription([sheet = QPointer(Sheet::present(*window, BrowserPage{url}))] {
        if (sheet)
            sheet->takeDown();
    });
}

} // namespace kestrelon
