#pragma once

#include "ui/View.h"

namespace kestrelon {

class NudgeActions;

// The selections of a step's blocks from which the layouts are put together. Blank Markdown is in none of them, and
// the buttons belong to `ActionsView`.

// The Markdown blocks.
struct ContentView {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

// The images and videos.
struct MediaView {
    NudgeActions& engagement;

    View body(const Environment& env) const;
};

// Markdown, questions and, if asked for, media, in the step's own order.
struct OrderedContentView {
    NudgeActions& engagement;
    bool includeMedia = false;

    View body(const Environment& env) const;
};

// The questions; while an answer is being edited, only that one.
struct SurveyView {
    View body(const Environment& env) const;
};

} // namespace kestrelon
