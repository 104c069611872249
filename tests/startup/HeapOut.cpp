// Linked into a build of the program with -Wl,--wrap=malloc: its heap gives
// out as soon as the run's texts exist, so the first allocation to fail is
// the driver probe's (the registry path of the library, a CcString).
#include <cstddef>

#include "TextMgr.h"

extern "C" void* __real_malloc(size_t size);

extern "C" void* __wrap_malloc(size_t size) { return g_pTextMgr ? nullptr : __real_malloc(size); }
