/*
 * Turns names and points into real input events and reads back what the views expose for
 * accessibility. Lookups gather elements from the visible hosting views, shift their frames into
 * the probed window's coordinates and match by name; input then maps those coordinates to the
 * top-level window, whose native handle receives the event. Nearly every step settles before and
 * after, so a lookup sees the result of the input before it. The harness at the end builds the
 * window that such a probe works on.
 */
#include "harness/ViewHarness.h"

#include "ui/ViewNode.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

namespace kestrelon::test {

namespace {

// Back to front.
QList<HostingView*> visibleHosts(QWidget& window) {
    QList<HostingView*> hosts = window.findChildren<HostingView*>();
    // findChildren() leaves out the window itself, which may be a hosting view. It lies behind its
    // children, so it goes first.
    if (auto* host = qobject_cast<HostingView*>(&window))
        hosts.prepend(host);
    hosts.removeIf([](const HostingView* host) { return !host->isVisible(); });
    return hosts;
}

AccessibilityElements elementsOf(const HostingView& host, const QWidget& window) {
    AccessibilityElements elements = host.accessibilityElements();
    // Element frames are relative to their host. With the host at (10, 20) in the window, an
    // element at (5, 5) ends up at (15, 25).
    for (AccessibilityElement& element : elements)
        element.frame.translate(window.mapFromGlobal(host.mapToGlobal(QPoint())));
    return elements;
}

std::optional<AccessibilityElement> search(QWidget& window, const QString& name) {
    settle();
    const QList<HostingView*> hosts = visibleHosts(window);
    // The field is the outer loop, so an identifier in the rearmost host wins over an equal label
    // in the front one. Reverse iteration makes the front host win within a field.
    for (const auto field : {&AccessibilityElement::identifier, &AccessibilityElement::label}) {
        for (auto host = hosts.rbegin(); host != hosts.rend(); ++host) {
            const AccessibilityElements elements = elementsOf(**host, window);
            if (const auto found = std::ranges::find(elements, name, field); found != elements.end())
                return *found;
        }
    }
    return std::nullopt;
}

// Only the top-level window has the handle used here, so a probe on a nested widget needs its
// points mapped up to that window.
QPoint inHandle(const QWidget& window, QPointF point) {
    return window.mapTo(window.window(), point.toPoint());
}

QWindow* handleOf(const QWidget& window) {
    return window.window()->windowHandle();
}

} // namespace

AccessibilityElements ViewProbe::elements() const {
    settle();
    AccessibilityElements all;
    for (const HostingView* host : visibleHosts(*window_))
        std::ranges::move(elementsOf(*host, *window_), std::back_inserter(all));
    return all;
}

AccessibilityElements ViewProbe::elements(AccessibilityRole role) const {
    AccessibilityElements all = elements();
    std::erase_if(all, [role](const AccessibilityElement& element) { return element.role != role; });
    return all;
}

QStringList ViewProbe::labels() const {
    QStringList labels;
    for (const AccessibilityElement& element : elements()) {
        if (!element.label.isEmpty())
            labels << element.label;
    }
    return labels;
}

bool ViewProbe::has(const QString& name) const {
    return search(*window_, name).has_value();
}

AccessibilityElement ViewProbe::find(const QString& name) const {
    const auto found = search(*window_, name);
    if (!found)
        ADD_FAILURE() << "No element \"" << qPrintable(name) << "\" among: " << qPrintable(labels().join(" | "));
    // The failure doesn't stop the test. The caller gets a default element, and click() then sends
    // nothing if its node is null.
    return found.value_or(AccessibilityElement());
}

void ViewProbe::click(const QString& name) const {
    if (ViewNode* node = find(name).node) {
        node->scrollIntoView(node->frame());
        // Scrolling may have moved the element, so its frame is looked up again rather than taken
        // from the first search.
        click(frame(name).center());
    }
}

void ViewProbe::click(QPointF point) const {
    settle();
    QTest::mouseClick(handleOf(*window_), Qt::LeftButton, {}, inHandle(*window_, point));
    settle();
}

void ViewProbe::hover(QPointF point) const {
    settle();
    QTest::mouseMove(handleOf(*window_), inHandle(*window_, point));
    settle();
}

void ViewProbe::drag(QPointF from, QPointF to) const {
    constexpr int steps = 8;
    settle();
    QTest::mousePress(handleOf(*window_), Qt::LeftButton, {}, inHandle(*window_, from));
    // The pointer moves in eighths, with a settle around each one, so views see a gradual drag.
    // From (0, 0) to (80, 0) it stops at 10, 20 and so on up to 80 before the release.
    for (int step = 1; step <= steps; ++step)
        hover(from + (to - from) * step / steps);
    QTest::mouseRelease(handleOf(*window_), Qt::LeftButton, {}, inHandle(*window_, to));
    settle();
}

void ViewProbe::wheel(QPointF point, int distance, Qt::ScrollPhase phase) const {
    hover(point);
    // Qt's deltas are negative for scrolling down, hence the signs. A distance of 60 gives a pixel
    // delta of -60 and an angle delta of -120, which is one notch of a common mouse wheel.
    QWheelEvent event(inHandle(*window_, point), window_->mapToGlobal(point), {0, -distance}, {0, -2 * distance},
                      Qt::NoButton, {}, phase, false);
    // Marks the event as coming from the window system, which a hand-made event otherwise doesn't
    // claim.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(handleOf(*window_), &event);
    settle();
}

void ViewProbe::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    settle();
    QTest::keyClick(handleOf(*window_), key, modifiers);
    settle();
}

void ViewProbe::type(const QString& text) const {
    settle();
    // Going by code points keeps a character outside the basic plane, such as an emoji, in one
    // event instead of two surrogate halves. Qt's letter keys have the codes of capitals, so "a"
    // is sent as Key_A with the text "a".
    for (const char32_t character : text.toUcs4()) {
        const auto key = character == U'\n' ? Qt::Key_Return : static_cast<Qt::Key>(QChar::toUpper(character));
        QTest::sendKeyEvent(QTest::Click, handleOf(*window_), key, QString::fromUcs4(&character, 1), {});
        settle();
    }
}

QImage ViewProbe::screenshot(double pixelRatio) const {
    settle();
    QImage image(window_->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Must be set before rendering, so that the window is drawn scaled to fill the image: 390 by
    // 844 at ratio 2 gives 780 by 1688 pixels.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    window_->render(&image);
    return image;
}

QColor ViewProbe::pixel(QPointF point) const {
    // At ratio 1 a window coordinate is also an image coordinate.
    return screenshot().pixelColor(point.toPoint());
}

void ViewProbe::savePng(const QString& name) const {
    if (const QString folder = qEnvironmentVariable("KESTRELON_SHOTS"); !folder.isEmpty())
        screenshot(2).save(QDir(folder).filePath(name + ".png"));
}

ViewHarness::ViewHarness(const View& view, QSize size) : ViewHarness(std::make_unique<QWidget>(), view, size) {}

// The base class is initialised before the members, so `*window` is still valid when the probe
// takes it, and only then does ownership move.
ViewHarness::ViewHarness(std::unique_ptr<QWidget> window, const View& view, QSize size)
    : ViewProbe(*window), ownWindow_(std::move(window)) {
    ownWindow_->setPalette(QPalette(Qt::white));
    ownWindow_->resize(size);
    // The window is the parent and deletes the host.
    host_ = new HostingView(view, ownWindow_.get());
    host_->resize(size);
    ownWindow_->show();
    ownWindow_->activateWindow();
    EXPECT_TRUE(waitUntil([this] { return ownWindow_->isActiveWindow(); }));
    settle();
    // Qt tabs to the first control of a window that becomes active.
    if (QWidget* focus = ownWindow_->focusWidget(); focus == host_)
        focus->clearFocus();
    settle();
}

void ViewHarness::setView(const View& view) const {
    host_->setRootView(view);
    settle();
}

void ViewHarness::resize(QSize size) const {
    ownWindow_->resize(size);
    // No layout ties the host to the window, so it has to be resized as well.
    host_->resize(size);
    settle();
}

} // namespace kestrelon::test
