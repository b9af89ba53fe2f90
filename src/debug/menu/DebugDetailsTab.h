#pragma once

#include "ui/View.h"

namespace kestrelon {

class DebugMenuModel;

// The way to the nudge list and, during a preview, its facts and checks.
struct DebugDetailsTab {
    std::shared_ptr<DebugMenuModel> model;

    View body(const Environment& env) const;
};

} // namespace kestrelon
