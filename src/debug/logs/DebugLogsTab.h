#pragma once

#include "ui/View.h"

namespace kestrelon {

// The bug report heads its sections with the same titles.
inline constexpr char viewHierarchyLogsTitle[] = "View Hierarchy Updates";
inline constexpr char analyticsSdkCallsLogsTitle[] = "Analytics SDK calls";
inline constexpr char generalLogsTitle[] = "General Logs";

// The three captured logs, each in a section that starts folded. An open section follows its log, newest entry first.
struct DebugLogsTab {
    View body(const Environment& env) const;
};

} // namespace kestrelon
