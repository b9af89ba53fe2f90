#include <kestrelon/KestrelonWeb.h>
#include <kestrelon/KestrelonWebViewFactory.h>

#include <QDesktopServices>
#include <QEvent>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kestrelon {
namespace {

bool isWebPage(const QUrl& url) {
    return url.scheme() == "http" || url.scheme() == "https";
}

class EmbeddedPage final : public QWebEnginePage {
public:
    explicit EmbeddedPage(QWebEngineProfile* profile) : QWebEnginePage(profile) {
        // A player's title and logo link to its site in a new window.
        connect(this, &QWebEnginePage::newWindowRequested, this, [](const QWebEngineNewWindowRequest& request) {
            if (request.isUserInitiated() && isWebPage(request.requestedUrl()))
                QDesktopServices::openUrl(request.requestedUrl());
        });
    }

private:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return !isMainFrame || isWebPage(url);
    }

    // Qt's own answer to these is a modal dialog over the host.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

class EmbeddedView final : public QWebEngineView {
public:
    EmbeddedView(const QUrl& url, QWidget* parent) : QWebEngineView(parent) {
        setContextMenuPolicy(Qt::PreventContextMenu);
        page_.settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        page_.settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        setPage(&page_);
        load(url);
    }

private:
    // A guide that has been folded away must not go on talking.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            page_.setAudioMuted(event->type() == QEvent::Hide);
        return QWebEngineView::event(event);
    }

    // Off the record and apart from the host's own pages. It has to outlive the page.
    QWebEngineProfile profile_;
    EmbeddedPage page_{&profile_};
};

} // namespace

void enableWebViews() {
    setWebViewFactory([](const QUrl& url, QWidget* parent) -> QWidget* { return new EmbeddedView(url, parent); });
}

} // namespace kestrelon
