/*
 * Concatenates strings into a caller's buffer, measuring each part before copying it.
 */
#include "PathJoinA.h"

#include <cstring>

bool JoinPath(LPSTR out, size_t cchOut, std::initializer_list<LPCSTR> parts) {
    if (cchOut == 0) return false;
    size_t used = 0;
    for (LPCSTR part : parts) {
        size_t n = std::strlen(part);
        // >= keeps room for the terminator: in 4 characters "abc" fits, "abcd" does not.
        if (n >= cchOut - used) {
            out[0] = '\0';
            return false;
        }
        std::memcpy(out + used, part, n);
        used += n;
    }
    out[used] = '\0';
    return true;
}
