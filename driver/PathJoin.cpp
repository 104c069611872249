/*
 * Joins texts into a fixed buffer, whole or not at all: on overflow the result is empty, never
 * cut.
 */
#include "PathJoinW.h"

#include <cwchar>

bool JoinPath(LPWSTR out, size_t cchOut, std::initializer_list<LPCWSTR> parts) {
    if (cchOut == 0) return false;
    size_t used = 0;
    for (LPCWSTR part : parts) {
        size_t n = std::wcslen(part);
        // Equality fails too, as the terminator needs a place: with 12 left, 11 characters fit.
        // This keeps used below cchOut, so the subtraction cannot wrap.
        if (n >= cchOut - used) {
            out[0] = L'\0';
            return false;
        }
        std::wmemcpy(out + used, part, n);
        used += n;
    }
    out[used] = L'\0';
    return true;
}
