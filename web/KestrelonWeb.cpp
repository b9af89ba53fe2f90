#include <kestrelon/KestrelonWeb.h>
#include <kestrelon/KestrelonWebViewFactory.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QSet>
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

class EmbeddedView;

// Every view that lives, for the end of the application.
QSet<EmbeddedView*>& liveViews() {
    static auto& views = *new QSet<EmbeddedView*>;
    return views;
}

void releaseLivePages();

// Qt WebEngine takes its profiles down as the application ends, and complains of every page that is left, which it
// then deletes itself. Routines added after its own run before it, so this releases the pages that a host's window or a
// released SDK left behind: in a window that is never deleted, in one that the application outlives, or in a sheet
// whose deferred deletion never came. Only the pages: by then the widgets that draw them may be gone.
void releasePagesAtTheEnd() {
    static bool isScheduled = false;
    if (!std::exchange(isScheduled, true))
        qAddPostRoutine([] {
            isScheduled = false;
            releaseLivePages();
        });
}

class EmbeddedView final : public QWebEngineView {
public:
    EmbeddedView(const QUrl& url, QWidget* parent)
        : QWebEngineView(parent), profile_(std::make_unique<QWebEngineProfile>()),
          page_(std::make_unique<EmbeddedPage>(profile_.get())) {
        // Only now, for the profile has started Qt WebEngine.
        liveViews().insert(this);
        releasePagesAtTheEnd();
        setContextMenuPolicy(Qt::PreventContextMenu);
        page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        setPage(page_.get());
        load(url);
    }

    ~EmbeddedView() override {
        liveViews().remove(this);
        releasePage();
    }

    // The page goes first, for it has to be gone before its profile.
    void releasePage() {
        page_.reset();
        profile_.reset();
    }

private:
    // A guide that has been folded away must not go on talking.
    bool event(QEvent* event) override {
        if (page_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            page_->setAudioMuted(event->type() == QEvent::Hide);
        return QWebEngineView::event(event);
    }

    // Off the record and apart from the host's own pages.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<EmbeddedPage> page_;
};

void releaseLivePages() {
    for (EmbeddedView* view : std::as_const(liveViews()))
        view->releasePage();
}

} // namespace

void enableWebViews() {
    setWebViewFactory([](const QUrl& url, QWidget* parent) -> QWidget* { return new EmbeddedView(url, parent); });
}

} // namespace kestrelon
