#include "views/blocks/VideoBlockView.h"

#include "platform/Http.h"
#include "views/blocks/ImageLoader.h"
#include "views/blocks/VideoLinks.h"
#include "views/blocks/VideoPlayerView.h"
#include "views/blocks/WebView.h"

namespace kestrelon {
namespace {

// A file on this machine or behind another scheme plays as it is; pages only ever come from the web.
std::optional<View> player(const QUrl& url) {
    if (!isYouTubeURL(url) && url.path().endsWith(".mp4", Qt::CaseInsensitive))
        return VideoPlayerView(url);
    if (!Http::isWebUrl(url))
        return std::nullopt;
    for (const auto embedURL : {youTubeEmbedURL, vimeoEmbedURL, loomEmbedURL})
        if (const std::optional<QUrl> embed = embedURL(url))
            return WebView{.url = *embed, .browserUrl = url};
    return WebView{url};
}

} // namespace

View VideoBlockView::body(const Environment&) const {
    const std::optional<QUrl> url = mediaUrl(meta.src);
    const std::optional<View> content = url ? player(*url) : std::nullopt;
    if (!content)
        return EmptyView();
    return content->frame({.maxWidth = infinity}).aspectRatio(16.0 / 9).clipped().id(meta.src);
}

} // namespace kestrelon
