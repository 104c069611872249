// The one way the program builds a path or copies a text into a buffer.
#pragma once
#include <windows.h>
#include <initializer_list>

// Joins the parts, as they are, into out of cchOut characters. False, with
// out empty, when the result would not fit: a path is never cut into another.
bool JoinPath(LPWSTR out, size_t cchOut, std::initializer_list<LPCWSTR> parts);

template <size_t N>
bool JoinPath(WCHAR (&out)[N], std::initializer_list<LPCWSTR> parts) {
    return JoinPath(out, N, parts);
}
