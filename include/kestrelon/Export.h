#pragma once

// Marks the public API. Everything else in the library is hidden from the linker.
#define KESTRELON_EXPORT __attribute__((visibility("default")))
