#pragma once

#include "ui/View.h"

#include <QUrl>

namespace kestrelon {

// Fills what it is offered with a web page, which is loaded again only when the address changes. Unless the host has
// set a web view factory, it is a tile that opens the system's browser.
struct WebView {
    QUrl url;
    // The page for a browser, where `url` is a player that is meant to be embedded.
    std::optional<QUrl> browserUrl = {};

    View body(const Environment& env) const;
};

// Whether the host has set a web view factory.
bool hasWebViews();

} // namespace kestrelon
