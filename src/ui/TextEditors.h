#pragma once

#include "ui/View.h"

namespace kestrelon {

// Both editors are real Qt widgets without background or border, in the inherited font, foreground colour and tint.
struct EditorOptions {
    // Written on every edit. A change from outside is shown without being written back.
    Binding<QString> text;
    QString prompt = {};
    QColor promptColor = Qt::gray;
    // Inside the widget, so that a click on it starts editing too.
    double padding = 0;
    // Follows the keyboard focus, and moves it when written. An editor that leaves the tree does not write it.
    std::optional<Binding<bool>> isFocused = {};
    // The focus came (`hasFocus`) or went by Tab (`isForward`) or Shift+Tab; `passesEnd` when that went past the last
    // of the view's controls or before the first, round to the other end or out of the view.
    std::function<void(bool hasFocus, bool isForward, bool passesEnd)> onTabFocusChange = {};
    // `TextField` only: Return was pressed.
    Callback onSubmit = {};
    // `TextEditor` only: the text from this UTF-16 offset on is marked with `highlightColor`.
    std::optional<int> highlightFrom = {};
    QColor highlightColor = {};
};

// A `QLineEdit`: as wide as offered, one line high.
View TextField(const EditorOptions& options);

// A `QPlainTextEdit` that takes all that it is offered and scrolls inside. Its ideal height is that of its text, up to
// 2000 pixels.
View TextEditor(const EditorOptions& options);

// How often a `TextEditor` has read its whole text since the start: once for a text set from outside or after an
// edit that it could not follow, not at every key.
qsizetype wholeEditorTextReads();

} // namespace kestrelon
