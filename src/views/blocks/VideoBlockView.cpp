#include "views/blocks/VideoBlockView.h"

#include "platform/Http.h"
#include "views/blocks/ImageLoader.h"
#include "views/blocks/VideoLinks.h"
#include "views/blocks/VideoPlayerView.h"
#include "views/blocks/WebView.h"

namespace kestrelon {
namespace {

View player(const QUrl& url) {
    if (!isYouTubeURL(url) && url.path().endsWith(".mp4", Qt::CaseInsensitive))
        return VideoPlayerView(url);
    for (const auto embedURL : {youTubeEmbedURL, vimeoEmbedURL, loomEmbedURL})
        if (const std::optional<QUrl> embed = embedURL(url))
            return WebView{.url = *embed, .browserUrl = url};
    return WebView{url};
}

} // namespace

View VideoBlockView::body(const Environment&) const {
    const std::optional<QUrl> url = mediaUrl(meta.src);
    if (!url || !Http::isWebUrl(*url))
        return EmptyView();
    return player(*url).frame({.maxWidth = infinity}).aspectRatio(16.0 / 9).clipped().id(meta.src);
}

} // namespace kestrelon
