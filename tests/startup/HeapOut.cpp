// Linked into a build of the program with -Wl,--wrap=malloc: once the run's
// texts exist, the heap refuses the next allocation, which is the driver
// probe's (the registry path of the library, a CcString). Later ones, such as
// those of the run-time library as it throws, succeed, as small requests
// still do when a large one fails.
#include <cstddef>

#include "TextMgr.h"

extern "C" void* __real_malloc(size_t size);

extern "C" void* __wrap_malloc(size_t size) {
    static bool refused = false;
    if (g_pTextMgr && !refused) {
        refused = true;
        return nullptr;
    }
    return __real_malloc(size);
}
