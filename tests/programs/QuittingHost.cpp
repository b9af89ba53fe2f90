// A host that quits at the worst moment: a survey is up, its picture and a refresh are on their way, and another thread
// keeps forwarding events. Built with KESTRELON_QUITS_IN_BROWSER, it has web views, and the in-app browser shows a page
// when it quits.
// Usage: quitting_host SERVER_URL WAY

#include <kestrelon/KestrelonEngagement.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#ifdef KESTRELON_QUITS_IN_BROWSER
#include <kestrelon/KestrelonWeb.h>

#include <QAccessible>
#include <QWebEngineView>
#endif

#include <thread>

using namespace kestrelon;
using Sdk = std::shared_ptr<KestrelonEngagement>;

namespace {

// The condition is looked at again after events have come in, not while the loop sleeps; one that
// changes without an event needs a timer to wake the loop.
void waitUntil(const std::function<bool()>& condition) {
    while (!condition())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

#ifdef KESTRELON_QUITS_IN_BROWSER
// As a screen reader would.
bool press(QAccessibleInterface* element, const QString& name) {
    if (!element)
        return false;
    // An element with the right name but no actions is passed over, and its children are searched
    // instead.
    if (element->text(QAccessible::Name) == name && element->actionInterface()) {
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    for (int index = 0; index < element->childCount(); ++index)
        if (press(element->child(index), name))
            return true;
    return false;
}

// Until the page has been read: its title is "Pricing".
void openInAppBrowser(QWidget& window) {
    // Wakes waitUntil about every 50 ms, so that the link and then the page title are found even
    // if no other event arrives.
    QTimer poll;
    poll.start(50);
    waitUntil([&] { return press(QAccessible::queryAccessibleInterface(&window), "Read more"); });
    waitUntil([&] {
        const auto* page = window.findChild<QWebEngineView*>();
        return page && page->title() == "Pricing";
    });
}
#endif

Sdk runUntilBusy(QWidget& window) {
    window.resize(390, 844);
    window.show();
    const Sdk sdk = KestrelonEngagementFactory::make("key", {{.serverUrl = QApplication::arguments().at(1)}});
    sdk->boot("user");
    sdk->show("welcome");
    waitUntil([&] { return window.findChild<QPlainTextEdit*>() != nullptr; });
#ifdef KESTRELON_QUITS_IN_BROWSER
    openInAppBrowser(window);
#endif
    // From here on nothing processes events, so whatever these calls send back to this thread is
    // still pending when the function returns.
    window.grab();
    sdk->refresh();
    sdk->screen("Goodbye");
    return sdk;
}

// The lambda copies the pointer, so the thread is an owner of the SDK too. Destroying the jthread
// asks it to stop and waits for it.
std::jthread keepCalling(const Sdk& sdk) {
    return std::jthread([sdk](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            sdk->forwardEvent({{"event_type", "Tick"}});
            sdk->list();
        }
    });
}

// Locals go in reverse order: the calling thread ends first, then the SDK, the window and the
// application.
void releaseFirst(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    const Sdk sdk = runUntilBusy(window);
    const auto caller = keepCalling(sdk);
}

void releaseAfterTheApplication(int argc, char** argv) {
    Sdk sdk;
    std::jthread caller;
    {
        const QApplication application(argc, argv);
        QWidget window;
        sdk = runUntilBusy(window);
        caller = keepCalling(sdk);
    }
    // The thread has gone on calling while the window and the application were destroyed. These
    // calls are made with no application at all.
    sdk->shutdown();
    sdk->boot("another user");
    sdk->show("welcome");
}

void releaseAfterMain(int argc, char** argv) {
    // Static, so it is released after main has returned, when the application, a local here, is
    // already gone.
    static Sdk sdk;
    const QApplication application(argc, argv);
    // The application takes down the windows that are left.
    static auto* window = new QWidget;
    sdk = runUntilBusy(*window);
}

void neverRelease(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    // The shared pointer on the heap is never deleted, so it keeps the SDK alive to the end.
    // Static storage keeps it reachable for a leak checker, and volatile keeps the compiler from
    // dropping the store.
    [[maybe_unused]] static const auto* volatile sdk = new Sdk(runUntilBusy(window));
}

void releaseOnQuit(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    Sdk sdk = runUntilBusy(window);
    QObject::connect(&application, &QApplication::aboutToQuit, [&] { sdk.reset(); });
    // Fires once exec has started. Closing the last window makes Qt quit, which emits aboutToQuit
    // and so releases the SDK before exec returns.
    QTimer::singleShot(0, &window, &QWidget::close);
    QApplication::exec();
}

void callExit(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    const Sdk sdk = runUntilBusy(window);
    // exit does not unwind the stack: the SDK pointer, the window and the application are not
    // destroyed, while static objects are.
    std::exit(0);
}

} // namespace

int main(int argc, char** argv) {
#ifdef KESTRELON_QUITS_IN_BROWSER
    enableWebViews();
#endif
    const std::map<std::string, void (*)(int, char**)> ways{
        {"releaseFirst", releaseFirst},         {"releaseAfterTheApplication", releaseAfterTheApplication},
        {"releaseAfterMain", releaseAfterMain}, {"neverRelease", neverRelease},
        {"releaseOnQuit", releaseOnQuit},       {"callExit", callExit}};
    // The way is the last argument; at() throws for a name that is not in the map.
    ways.at(argv[argc - 1])(argc, argv);
}
