#include "SafeName.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Checks the component [begin, end); end is a character boundary.
bool IsPlainComponent(LPCSTR begin, LPCSTR end) {
    if (begin == end) return false;
    bool onlyDotsAndBlanks = true;
    for (LPCSTR p = begin; p < end; p = CharNextA(p)) {
        if (IsSeparator(*p) || *p == ':') return false;
        if (*p != '.' && *p != ' ') onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

}  // namespace

bool IsPlainName(LPCSTR name) {
    LPCSTR end = name;
    while (*end != '\0') end = CharNextA(end);
    return IsPlainComponent(name, end);
}

bool IsRelativeFolderPath(LPCSTR path) {
    LPCSTR begin = path;
    for (LPCSTR p = path;; p = CharNextA(p)) {
        if (*p == '\0' || IsSeparator(*p)) {
            if (!IsPlainComponent(begin, p)) return false;
            if (*p == '\0') return true;
            begin = p + 1;
        }
    }
}
