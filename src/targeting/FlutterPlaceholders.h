#pragma once

class QRectF;
class QString;
class QWidget;

namespace kestrelon {

// The one invisible view that stands for a Flutter element, put at this frame of the window. It is marked as overlay,
// so it shifts no view path.
QWidget* flutterPlaceholder(const QString& identifier, const QRectF& frame, QWidget* window);

// Deletes the placeholders of elements that the store no longer holds.
void removeStaleFlutterPlaceholders();

} // namespace kestrelon
