#include "ChoiceName.h"

void ChoiceName(LPCWSTR text, LPWSTR out, size_t cchOut) {
    size_t n = 0;
    while (text[n] && text[n] != L'\r' && text[n] != L'\n') ++n;
    if (n >= 4 && text[n - 4] == L'(' && text[n - 3] == L'&' && text[n - 1] == L')') {
        n -= 4;
        while (n && text[n - 1] == L' ') --n;
    }
    size_t o = 0;
    for (size_t i = 0; i < n && o + 1 < cchOut; ++i) {
        if (text[i] == L'&' && i + 1 < n) ++i;
        out[o++] = text[i];
    }
    out[o] = L'\0';
}
