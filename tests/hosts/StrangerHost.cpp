/*
 * Records the state of the app's front window and widget tree, makes the SDK, and later compares
 * the app with that record. The order in SetUp() carries the whole check: wait for the window,
 * record, and only then create the SDK. The other methods find captured widgets and shown nudges,
 * or save pictures for a person to look at.
 */
#include "StrangerHost.h"

#include "HostWidgets.h"
#include "OurViews.h"
#include "targeting/ElementSelectorService.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

namespace kestrelon::test {

void StrangerHost::SetUp() {
    // A fatal failure in SetUp() makes GoogleTest skip the test's body, so tests may count on
    // `window` and `sdk` being set.
    ASSERT_TRUE(waitForHostWindow()) << "The host shows no active window";
    window = frontWindow();
    focusBefore = QApplication::focusWidget();
    sizeBefore = window->size();
    // Must come before the SDK is made: anything the SDK added earlier would pass for the host's
    // own.
    treeBefore = WidgetTree::ofTheHost(WidgetTree::Overlay::listed);
    sdk = std::make_unique<InjectedSdk>();
}

std::optional<std::pair<QString, QWidget*>> StrangerHost::captured(const std::function<bool(QWidget*)>& accepts,
                                                                   const QWidget* in) const {
    in = in ? in : window.data();
    // SetUp() leaves `capture` empty, and until a test fills it the answer is nullopt.
    for (const InjectedSdk::Element& element : capture) {
        QWidget* widget = ElementSelectorService::viewForPath(element.path);
        // `in` must be a top-level window, since a widget is compared with it by its window().
        // `accepts` runs last, so it never gets null, the window itself or a widget of empty size.
        if (widget && widget != in && widget->window() == in && !widget->size().isEmpty() && accepts(widget))
            return std::pair{element.path, widget};
    }
    return std::nullopt;
}

std::optional<std::pair<QWidget*, QRect>> StrangerHost::shownNudge(const QString& text) {
    const auto found = findOurs(text);
    if (!found)
        return std::nullopt;
    // Searches only the hosting view that holds the text, so that a nudge elsewhere is not taken
    // for this one. Without a "nudgeView" there, the frame of the text itself has to do.
    const auto whole = findOurs("nudgeView", found->host);
    return std::pair{found->window.data(), (whole ? whole : found)->shownFrame};
}

void StrangerHost::savePicture(QWidget* shown, const QString& what) const {
    const QString folder = qEnvironmentVariable("KESTRELON_SHOTS");
    if (folder.isEmpty())
        return;
    // The name of a parameterized test holds a slash, which would read as a folder in the file
    // name.
    const QString test = QString(testing::UnitTest::GetInstance()->current_test_info()->name()).replace('/', '-');
    const QString direction = QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl-" : "";
    const QString name =
        QCoreApplication::applicationName().replace(' ', '-') + '-' + direction + test + '-' + what + ".png";
    // What the screen shows around the host's windows, from the window system: rendering the widgets instead would
    // lay out the host's hidden pages, which the checks of its widget tree would then see.
    QRect area;
    for (const QWidget* visible : visibleWindows())
        area |= visible->frameGeometry();
    shown->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(QDir(folder).filePath(name));
}

QString StrangerHost::changesToTheHost(WidgetTree::Overlay overlay) const {
    return treeBefore.differencesTo(WidgetTree::ofTheHost(overlay)).join('\n');
}

void StrangerHost::expectTheHostAsItWas() {
    // The SDK is still running here, so its overlay is left out of the comparison. After the
    // release it is listed, as it was in the record, so that a leftover would show up as a
    // difference.
    const QString withSdk = changesToTheHost(WidgetTree::Overlay::leftOut);
    EXPECT_TRUE(withSdk.isEmpty()) << "With the SDK, what differs from before it (- before, + now):\n"
                                   << qPrintable(withSdk);
    // `sdk` itself stays, but its engagement is gone: a test can no longer call show() or
    // capture() after this.
    sdk->release();
    const QString released = changesToTheHost(WidgetTree::Overlay::listed);
    EXPECT_TRUE(released.isEmpty()) << "Once the SDK is released, what differs from before it (- before, + now):\n"
                                    << qPrintable(released);
}

} // namespace kestrelon::test
