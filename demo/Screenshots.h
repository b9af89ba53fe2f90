#pragma once

#include <QImage>

#include <functional>

class QWidget;

namespace demo {

// Runs the event loop until the condition holds; false after a few seconds.
bool waitFor(const std::function<bool()>& condition);

// The window once it has stopped changing. What never stops, like a beacon, is taken after a few seconds.
QImage settledPicture(QWidget& window);

// Throws std::runtime_error.
void savePng(const QImage& picture, const QString& path);

} // namespace demo
