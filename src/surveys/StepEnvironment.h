#pragma once

#include "model/Nudge.h"
#include "ui/View.h"

namespace kestrelon {

// What the views of a step find around them, besides the theme and three environment objects: the answer store, the
// keyboard editing state and the text animation coordinator. The defaults are samples for views outside any nudge.

struct NudgeKey {
    using Value = Nudge;
    static Value defaultValue();
};

struct NudgeStepKey {
    using Value = NudgeStep;
    static Value defaultValue();
};

struct NudgeStepIndexKey {
    using Value = int;
    static Value defaultValue() { return 0; }
};

// Asks the host of the views to measure and place the nudge again.
struct LayoutInvalidationKey {
    using Value = Callback;
    static Value defaultValue() {
        return [] {};
    }
};

// Set by the layouts that have no "Done" bar: there, editing ends when the text input gives up the focus.
struct EndsEditingOnFocusLossKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

// Apply these with `View::with`: `view.with(NudgeStepModifier, step, 0)`.
View NudgeModifier(const View& content, const Nudge& nudge);
View NudgeStepModifier(const View& content, const NudgeStep& step, int stepIndex);

} // namespace kestrelon
