/*
 * Keeps one overlay widget per identifier, made on first request and afterwards moved or put into
 * another window as needed. The table holds guarded pointers, so a widget that is destroyed
 * elsewhere is made anew at the next request.
 */
#include "targeting/FlutterPlaceholders.h"

#include "platform/host/Overlay.h"
#include "platform/host/Views.h"
#include "targeting/AnchorTargetUIView.h"

#include <kestrelon/FlutterElementStore.h>

#include <QPointer>

namespace kestrelon {
namespace {

QHash<QString, QPointer<QWidget>>& placeholders() {
    static auto& byIdentifier = *new QHash<QString, QPointer<QWidget>>;
    return byIdentifier;
}

QRect widgetGeometry(const QRectF& frame) {
    const auto coordinate = [](double value) {
        // The value is bounded before rounding, as a double beyond int's range has no defined
        // conversion: 1e12 becomes 16777215.
        return qRound(qBound<double>(-QWIDGETSIZE_MAX, value, QWIDGETSIZE_MAX));
    };
    return {coordinate(frame.x()), coordinate(frame.y()), coordinate(frame.width()), coordinate(frame.height())};
}

} // namespace

QWidget* flutterPlaceholder(const QString& identifier, const QRectF& frame, QWidget* window) {
    QPointer<QWidget>& placeholder = placeholders()[identifier];
    if (!placeholder) {
        placeholder = new AnchorTargetUIView(identifier);
        markAsOverlay(placeholder);
    }
    // An unchanged geometry is not set again, so repeated lookups cause no needless layout work.
    if (const QRect geometry = widgetGeometry(frame); placeholder->geometry() != geometry)
        placeholder->setGeometry(geometry);
    if (placeholder->parentWidget() != window)
        addSubview(window, placeholder);
    return placeholder;
}

void removeStaleFlutterPlaceholders() {
    // keys() returns a copy, so entries can be taken out during the loop. Deleting an entry whose
    // widget is already gone does nothing.
    for (const QString& identifier : placeholders().keys())
        if (!FlutterElementStore::shared().find(identifier))
            delete placeholders().take(identifier);
}

} // namespace kestrelon
