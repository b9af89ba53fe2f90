#pragma once

#include <QBoxLayout>
#include <QLabel>

// The app's look: a style sheet and the few pieces that its pages are made of.
namespace demo {

void applyStyle(bool isDark);

template <typename Widget>
Widget* named(const QString& objectName, Widget* widget) {
    widget->setObjectName(objectName);
    return widget;
}

// `role` is one of the style sheet's: "title", "heading", "figure", "strong" or "muted".
QLabel* label(const QString& text, const char* role);
// One of the landscapes in media/, at 16:9.
QImage picture(const QString& name, int height);
QLabel* thumbnail(const QString& pictureName);
QWidget* panel(QLayout* content, int padding = 16);

QVBoxLayout* pageColumn(const QString& title);
void addHeading(QVBoxLayout* column, QLabel* heading);
QWidget* scrollingPage(QVBoxLayout* column);

} // namespace demo
