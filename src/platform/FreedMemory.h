#pragma once

#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kestrelon {

// From this size on, a text that a thread has read and let go of is worth handing back.
inline constexpr qsizetype smallestHandedBack = qsizetype{64} << 10;

// The C library keeps what a thread frees for that thread's own later allocations. The engine reads a reply or a
// render and lets go of the copies on its thread just before the main thread lays out what it decided: handed back
// first, those pages do not stack on the ones that the layout touches, and the host's peak stays at what each needs.
inline void handBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace kestrelon
