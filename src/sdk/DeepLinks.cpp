#include "sdk/KestrelonEngagementImpl.h"

#include "platform/MainQueue.h"
#include "presentation/EngagementWindowManager.h"
#include "sdk/CallTrace.h"
#include "sdk/Snippet.h"
#include "support/Graphemes.h"
#include "support/NumberParsing.h"
#include "support/UrlParts.h"

namespace kestrelon {
namespace {

bool refuse(const QString& reason, const QUrl& url) {
    logger()->warn(reason + printed(url));
    return false;
}

} // namespace

bool KestrelonEngagementImpl::handleUrl(const QUrl& url) {
    traceCall("handleUrl(url=%1)", url);
    if (!url.scheme().startsWith(u"ksn-"))
        return false;
    if (url.host() != u"qv")
        return refuse("Invalid Kestrelon Engagement URL: ", url);

    const QString kind = pathComponents(url).value(0);
    if (kind == u"preview")
        return openPreviewLink(url);
    if (kind == u"element-selector")
        return openElementSelectorLink(url);
    return kind == u"share-link" && openShareLink(url);
}

bool KestrelonEngagementImpl::openPreviewLink(const QUrl& url) {
    const auto variantId = parseInteger(pathComponents(url).value(1));
    if (!variantId)
        return refuse("Invalid Preview URL: ", url);
    _startNudgeDebug(*variantId);
    return true;
}

bool KestrelonEngagementImpl::openElementSelectorLink(const QUrl& url) {
    const QString uuid = URLQueryValue(url, "uuid").value_or(QString());
    if (uuid.isEmpty())
        return refuse("Invalid Element Selector URL, missing uuid: ", url);
    const QUrl origin(URLQueryValue(url, "origin").value_or(QString()), QUrl::StrictMode);
    if (!origin.isValid())
        return refuse("Invalid Element Selector URL, missing origin: ", url);
    MainQueue::post(whileHeld([this, uuid, origin] { windowManager().showElementSelector(uuid, origin); }));
    return true;
}

bool KestrelonEngagementImpl::openShareLink(const QUrl& url) {
    const QString key = URLQueryValue(url, "qv-key").value_or(QString());
    if (key.isEmpty())
        return refuse("Invalid Share Link URL, missing qv-key: ", url);
    const QString flagKey = key.sliced(truncatedPrefix(key, 1).size());
    post(callSnippet("globalThis.shareLinkActions.handleShareLink", flagKey));
    return true;
}

} // namespace kestrelon
