#pragma once

#include "theme/ThemeFonts.h"
#include "theme/ThemeModifiers.h"
#include "ui/Ui.h"

namespace kestrelon {

// What the survey controls have in common.

// Between a question's label, its control and its end labels.
double questionSpacing(const NudgeTheme& theme);

// Whether the nudge is in its keyboard editing layout.
bool isEditingMode(const Environment& env);

// While editing, a view takes the height that its parent offers before its siblings do, with its content at the top.
View growing(const View& content, bool isEditing);

// The rounded, bordered and shadowed box behind a control.
View controlBox(const View& content, const FormControlTheme& control, const QColor& fill, const QColor& border);

// The error colour while the question is flagged as unanswered, else `normal`.
QColor borderColor(const Environment& env, const QColor& normal);

} // namespace kestrelon
