#pragma once

#include <kestrelon/Export.h>

namespace kestrelon {

/// Plays YouTube, Vimeo, Loom and other embedded pages inside guides, with Qt WebEngine. It is in the separate library
/// Kestrelon::EngagementWeb, which has to be linked and not loaded later. Call it once, on the main thread.
/// When a window gets its first web view, Qt makes that window's native surface anew, and its `winId()` changes.
KESTRELON_EXPORT void enableWebViews();

} // namespace kestrelon
