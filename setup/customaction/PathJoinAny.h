// The one way this DLL builds a path: fixed buffers, no allocation.
#pragma once
#include <windows.h>
#include <initializer_list>

// Joins the parts, as they are, into out (CHAR or WCHAR). False, with out
// empty, when the result would not fit: a path is never cut into another.
template <typename Ch, size_t N>
bool JoinPath(Ch (&out)[N], std::initializer_list<const Ch*> parts) {
    size_t used = 0;
    for (const Ch* part : parts) {
        for (; *part; ++part) {
            if (used + 1 >= N) {
                out[0] = 0;
                return false;
            }
            out[used++] = *part;
        }
    }
    out[used] = 0;
    return true;
}
