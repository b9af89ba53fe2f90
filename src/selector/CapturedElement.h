#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace kestrelon {

// One visible view, as the dashboard offers it for an anchor.
struct CapturedElement {
    QString type;
    QString viewPathIdentifier;
    bool clickable = false;
    std::optional<QString> textBase64;
    // The depth in the tree; the window is 1.
    int zIndex = 1;
    // In window coordinates.
    QRect position;
};

// The visible views of the active window, each before its subviews. Nothing when there is no such window.
std::optional<QList<CapturedElement>> captureVisibleElements();

// A compact JSON array with the keys in the dashboard's order. Any thread.
QByteArray encodeElements(const QList<CapturedElement>& elements);

} // namespace kestrelon
