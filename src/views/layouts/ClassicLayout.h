#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// `showcase` pulls the step's media up under the title.
enum class ContentLayoutOrder { classic, showcase };

// One column that scrolls when it is too high, above buttons that stay put. While a text answer is being edited it
// shows only a "Done" bar, the title and that question.
struct ClassicLayout {
    NudgeActions& engagement;
    ContentLayoutOrder contentLayout = ContentLayoutOrder::classic;

    View body(const Environment& env) const;
};

} // namespace kestrelon
