/*
 * Shows a page in a widget made by the host's factory or, without a factory, a tile that opens the
 * page in the browser. The factory sits in one pointer for the whole program, which `body` reads
 * at each evaluation.
 */
#include "views/blocks/WebView.h"

#include "platform/Localization.h"
#include "platform/OpenUrl.h"
#include "ui/Ui.h"
#include "ui/WidgetView.h"
#include "views/blocks/PlayBadge.h"

#include <kestrelon/KestrelonWebViewFactory.h>

#include <QLinearGradient>
#include <QRegularExpression>

namespace kestrelon {
namespace {

KestrelonWebViewFactory webViewFactory = nullptr;

QBrush tileBackground() {
    QLinearGradient gradient(0, 0, 1, 1);
    // In this mode the coordinates are fractions of the filled shape, so the gradient runs from
    // corner to corner at any size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops({{0, QColor(55, 65, 88)}, {1, QColor(15, 20, 34)}});
    return gradient;
}

// Names the site, so that the user knows where a click leads.
View browserTile(const QUrl& url) {
    const QString site = url.host(QUrl::FullyEncoded).remove(QRegularExpression("^www\\."));
    const QString caption = localized("Watch on %1").arg(site);
    const View label = VStack({.spacing = 10}, {PlayBadge(PlayBadgeKind::play), Text(caption)})
                           .font(systemFont(13, QFont::Medium))
                           .foregroundColor(QColor(255, 255, 255, 220))
                           .lineLimit(1)
                           .padding(Edge::horizontal, 8);
    return Button([url] { openUrl(url); }, Rectangle().fill(tileBackground()).overlay(label))
        .accessibilityLabel(caption);
}

} // namespace

void setWebViewFactory(KestrelonWebViewFactory factory) {
    webViewFactory = factory;
}

bool hasWebViews() {
    return webViewFactory != nullptr;
}

View WebView::body(const Environment&) const {
    // The tile prefers the page meant for a browser to the bare player in `url`.
    if (!webViewFactory)
        return browserTile(browserUrl.value_or(url));
    // The factory and the address are copied, so the closure does not depend on this view still
    // being there.
    const auto make = [factory = webViewFactory, url = url](QWidget* parent) { return factory(url, parent); };
    return WidgetView(make).id(url.toString(QUrl::FullyEncoded));
}

} // namespace kestrelon
