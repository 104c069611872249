/*
 * Tests names and relative paths by walking them character by character. Both public checks end in
 * IsPlainComponent: a name is one component, a path is cut at its separators and each piece must
 * pass.
 */
#include "SafeName.h"

namespace {

// A double-byte character advances by two bytes, so its trail byte is not compared with a
// separator.
LPCSTR Next(LPCSTR p) { return CharNextA(p); }
LPCWSTR Next(LPCWSTR p) { return p + 1; }

template <typename Ch>
bool IsSeparator(Ch c) { return c == '\\' || c == '/'; }

// Checks the component [begin, end); end is a character boundary.
template <typename Ch>
bool IsPlainComponent(const Ch* begin, const Ch* end) {
    if (begin == end) return false;
    bool onlyDotsAndBlanks = true;
    for (const Ch* p = begin; p < end; p = Next(p)) {
        if (IsSeparator(*p) || *p == ':') return false;
        if (*p != '.' && *p != ' ') onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

}  // namespace

template <typename Ch>
bool IsPlainName(const Ch* name) {
    const Ch* end = name;
    while (*end != '\0') end = Next(end);
    return IsPlainComponent(name, end);
}

template <typename Ch>
bool IsRelativeFolderPath(const Ch* path) {
    const Ch* begin = path;
    for (const Ch* p = path;; p = Next(p)) {
        if (*p == '\0' || IsSeparator(*p)) {
            // "A\B" checks "A", then "B"; "A\" fails on the empty piece after the separator, as
            // does an empty path.
            if (!IsPlainComponent(begin, p)) return false;
            if (*p == '\0') return true;
            begin = p + 1;
        }
    }
}

// The templates are defined only here, so the two character types are instantiated for the other
// sources to link.
template bool IsPlainName<CHAR>(const CHAR*);
template bool IsPlainName<WCHAR>(const WCHAR*);
template bool IsRelativeFolderPath<CHAR>(const CHAR*);
template bool IsRelativeFolderPath<WCHAR>(const WCHAR*);
