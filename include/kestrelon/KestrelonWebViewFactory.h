#pragma once

#include <kestrelon/Export.h>

#include <QUrl>
#include <QWidget>

namespace kestrelon {

/// Makes a child of `parent` that shows the page at `url`, an http or https address. It never returns null. The SDK
/// places the widget and deletes it.
using KestrelonWebViewFactory = QWidget* (*)(const QUrl& url, QWidget* parent);

/// Has embedded videos and pages shown inside guides, by a browser engine of the host's choice; KestrelonWeb.h has one
/// ready. Without a factory they are tiles that open the system's browser. Call it on the main thread.
KESTRELON_EXPORT void setWebViewFactory(KestrelonWebViewFactory factory);

} // namespace kestrelon
