#pragma once

#include <QUrl>

#include <optional>

namespace kestrelon {

// Hosts match as whole names: no other subdomain, no trailing dot.
bool isYouTubeURL(const QUrl& url);

// The embeddable player of a service's share link; absent for any other address.
std::optional<QUrl> youTubeEmbedURL(const QUrl& url);
std::optional<QUrl> vimeoEmbedURL(const QUrl& url);
std::optional<QUrl> loomEmbedURL(const QUrl& url);

// The address from which a video file is played: its https form, unless it is on the loopback interface.
QUrl playableURL(QUrl url);

} // namespace kestrelon
