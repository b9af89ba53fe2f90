#pragma once

#include "ui/View.h"

namespace kestrelon {

// A real text editor in the theme's box. Taking the focus puts the nudge into its keyboard editing layout, and since
// that layout may build the input anew, the input of the question being edited takes the focus back.
struct TextInput {
    QString prompt;
    Binding<QString> text;
    bool isMultiline = false;
    QString blockId;

    View body(const Environment& env) const;
};

// The accessibility identifier of the input of a question.
QString textInputIdentifier(const QString& blockId);

} // namespace kestrelon
