// The one way this library builds a path or copies a name into a buffer.
#pragma once
#include <windows.h>
#include <initializer_list>

// Joins the parts, as they are, into out of cchOut characters. False, with
// out empty, when the result would not fit: a path is never cut into another.
bool JoinPath(LPSTR out, size_t cchOut, std::initializer_list<LPCSTR> parts);

template <size_t N>
bool JoinPath(CHAR (&out)[N], std::initializer_list<LPCSTR> parts) {
    return JoinPath(out, N, parts);
}
