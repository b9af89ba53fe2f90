#pragma once

#include "model/ContentBlockMeta.h"
#include "ui/View.h"

namespace kestrelon {

struct FormControlTheme;
struct NudgeTheme;

// One full-width button of a step. While it is disabled and has a message, a tap shows that message for a moment.
struct ButtonView {
    std::optional<QString> title = {};
    bool disabled = false;
    ButtonType buttonType = ButtonType::primary;
    std::optional<QString> validationMessage = {};
    Callback onDisabledValidationTap = {};
    Callback onTap = {};

    View body(const Environment& env) const;

private:
    const FormControlTheme& buttonTheme(const NudgeTheme& theme) const;
    View label(const QString& text, const NudgeTheme& theme) const;
    View tapCatcher(const Binding<bool>& showValidationTooltip) const;
};

} // namespace kestrelon
