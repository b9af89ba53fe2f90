#pragma once

#include "ui/View.h"

class QWidget;

namespace kestrelon {

// One thing that a screen reader, or a test, can find in a hosting view.
struct AccessibilityElement {
    AccessibilityRole role = AccessibilityRole::group;
    QString label = {};
    QString value = {};
    QString identifier = {};
    std::optional<bool> isChecked = {};
    bool isEnabled = true;
    QRectF frame = {};         // In the hosting view's coordinates, whether or not it is scrolled into sight.
    ViewNode* node = nullptr;  // Valid until the next rebuild, like `widget`.
    QWidget* widget = nullptr; // The real widget of an editor or a `WidgetView`.
};

// In reading order; a group comes before its members.
using AccessibilityElements = std::vector<AccessibilityElement>;

// Replaces the elements from `first` on by `whole`, labelled with all their labels. Controls among them stay, after it.
void combineElements(AccessibilityElements& elements, size_t first, AccessibilityElement whole);

// Texts as sentences, for a screen reader to read out in one go: a text that ends as a sentence does is followed by
// the next after a space, any other by a full stop first.
QString joinedAsSentences(const QStringList& texts);

// What a screen reader reads out for a whole view: its texts, or without any, all that it labels.
QString spokenSummary(const AccessibilityElements& elements);

} // namespace kestrelon
