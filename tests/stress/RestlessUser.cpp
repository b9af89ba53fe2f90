/*
 * Sends one random input to a window, at the level of its QWindow so that Qt finds the receiving
 * widget itself. The target is usually the centre of an interactive element that the SDK's hosting
 * views report, otherwise any point. Press, move and release also occur on their own, so a drag
 * can stretch over several calls and be interrupted by whatever happens between them.
 */
#include "stress/RestlessUser.h"

#include "ui/HostingView.h"

#include <QAccessible>
#include <QTest>
#include <QWindow>

namespace kestrelon::test {
namespace {

// findChildren() also reaches views in child dialogs, which are windows of their own, so these are
// left out.
QList<QPoint> controlsIn(const QWidget& window) {
    QList<QPoint> centres;
    for (const HostingView* host : window.findChildren<HostingView*>())
        if (host->isVisible() && host->window() == &window)
            for (const AccessibilityElement& element : host->accessibilityElements())
                if (element.role != AccessibilityRole::text && element.role != AccessibilityRole::group)
                    centres << host->mapTo(&window, element.frame.center().toPoint());
    // An element can lie outside the window, for instance after the window shrank.
    centres.removeIf([&](QPoint centre) { return !window.rect().contains(centre); });
    return centres;
}

void turnWheel(QWindow& window, QPoint point, int distance) {
    // The distance is an angle in eighths of a degree, 120 to a usual notch, so the caller's range
    // of -600 to 599 is up to five notches either way.
    QWheelEvent event(point, window.mapToGlobal(point), {}, {0, distance}, {}, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
}

// What a screen reader does after every change.
void readAloud(QAccessibleInterface* element) {
    if (!element || !element->isValid())
        return;
    // The answers are dropped; asking for them is what exercises the element.
    element->text(QAccessible::Name);
    element->rect();
    for (int index = 0; index < element->childCount(); ++index)
        readAloud(element->child(index));
}

} // namespace

void useAtRandom(QWidget& window, Dice& dice) {
    const QList<QPoint> controls = controlsIn(window);
    const QPoint point =
        controls.isEmpty() || dice.oneIn(5) ? dice.pointIn(window.rect().adjusted(0, 0, -1, -1)) : dice.pick(controls);
    // Each of these runs the event loop, in which the window may go.
    const QPointer<QWindow> handle = window.windowHandle();
    // Checked anew for each event, because a press may close the window or shrink it past the
    // point before the release is sent.
    const auto mouse = [&](QTest::MouseAction action) {
        const bool isMove = action == QTest::MouseMove;
        if (handle && QRect({}, handle->size()).contains(point))
            QTest::mouseEvent(action, handle, isMove ? Qt::NoButton : Qt::LeftButton, {}, point);
    };
    // Qt's codes for printable keys are their ASCII codes: Key_A is 0x41 and types "A". Keys such
    // as Key_Tab lie far above 0x80 and carry no text.
    const auto key = [&](Qt::Key code) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            if (handle)
                qt_handleKeyEvent(handle, type, code, {}, code < 0x80 ? QString(QChar(code)) : QString());
    };
    using enum Qt::Key;
    dice.play({
        {24, [&] { mouse(QTest::MousePress), mouse(QTest::MouseRelease); }},
        {2, [&] { mouse(QTest::MousePress); }},
        {4, [&] { mouse(QTest::MouseMove); }},
        {2, [&] { mouse(QTest::MouseRelease); }},
        {2, [&] { turnWheel(*handle, point, dice.below(1200) - 600); }},
        {6,
         [&] {
             // A quote and a backslash need escaping wherever typed text ends up in JSON or a
             // script.
             key(dice.pick<Qt::Key>({Key_A, Key_7, Key_QuoteDbl, Key_Backslash, Key_Backspace}));
         }},
        {8,
         [&] {
             key(dice.pick<Qt::Key>({Key_Tab, Key_Backtab, Key_Space, Key_Return, Key_Escape, Key_Down, Key_Right}));
         }},
        {2, [&] { readAloud(QAccessible::queryAccessibleInterface(dice.pick(window.findChildren<HostingView*>()))); }},
    });
}

} // namespace kestrelon::test
