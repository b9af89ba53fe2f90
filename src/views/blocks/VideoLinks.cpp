/*
 * Turns share links of three video services into the addresses of their embeddable players, and
 * gives a plain video file its https address. For each service the host is compared with a fixed
 * list, an id is taken from the path or the query, and one shared helper appends it to the
 * player's base address. A link that does not fit gives nothing, so a caller can try one service
 * after another. No state is kept between calls.
 */
#include "views/blocks/VideoLinks.h"

#include "support/UrlParts.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace kestrelon {
namespace {

const QString youTubeShortHost = QStringLiteral("youtu.be");

// A `QUrl` keeps its host in lower case.
bool hasHost(const QUrl& url, const QStringList& hosts) {
    return hosts.contains(url.host());
}

// Dots alone would lead out of the player's path, escaped or not.
std::optional<QUrl> embedURL(const char* base, const QString& id) {
    if (id.isEmpty() || id == "." || id == "..")
        return std::nullopt;
    // Encoding keeps the id within one path segment: `a/b` becomes `a%2Fb`, and a `?` cannot begin
    // a query. Only `+` is exempted on top of the usual characters.
    return QUrl::fromEncoded(base + QUrl::toPercentEncoding(id, "+"));
}

bool isInteger(const QString& text) {
    static const QRegularExpression digits("\\A[+-]?[0-9]+\\z");
    bool isInRange = false;
    text.toLongLong(&isInRange);
    // The conversion alone would accept spaces around the number, and the pattern alone a number
    // beyond 64 bits, so both have to agree.
    return isInRange && digits.match(text).hasMatch();
}

QString youTubeId(const QUrl& url) {
    const QStringList path = pathComponents(url);
    if (url.host() == youTubeShortHost)
        return path.value(0);
    // `/shorts/abc` gives `abc`. `/watch?v=abc` begins with none of these words, so its id comes
    // from the query.
    if (QStringList{"shorts", "live", "v", "embed"}.contains(path.value(0)))
        return path.value(1);
    return URLQueryValue(url, "v").value_or(QString());
}

} // namespace

bool isYouTubeURL(const QUrl& url) {
    return hasHost(url, {"youtube.com", "www.youtube.com", "m.youtube.com", youTubeShortHost});
}

std::optional<QUrl> youTubeEmbedURL(const QUrl& url) {
    return isYouTubeURL(url) ? embedURL("https://www.youtube.com/embed/", youTubeId(url)) : std::nullopt;
}

std::optional<QUrl> vimeoEmbedURL(const QUrl& url) {
    QStringList path = pathComponents(url);
    // The words go wherever they stand, so `/video/123` and `/123/video` both leave `123` as the
    // last component.
    path.removeAll("video");
    path.removeAll("videos");
    if (!hasHost(url, {"vimeo.com", "www.vimeo.com", "player.vimeo.com"}) || path.isEmpty() || !isInteger(path.last()))
        return std::nullopt;
    return embedURL("https://player.vimeo.com/video/", path.last());
}

std::optional<QUrl> loomEmbedURL(const QUrl& url) {
    const QStringList path = pathComponents(url);
    if (!hasHost(url, {"loom.com", "www.loom.com"}) || path.value(0) != "share")
        return std::nullopt;
    // With nothing after `share` the id is empty, which `embedURL` refuses.
    return embedURL("https://www.loom.com/embed/", path.value(1));
}

QUrl playableURL(QUrl url) {
    // A server on this very machine has no certificate to show, and nobody to overhear it.
    if (url.host() != "localhost" && !QHostAddress(url.host()).isLoopback())
        url.setScheme("https");
    return url;
}

} // namespace kestrelon
