/*
 * Cuts the text in place: the write pointer never passes the read pointer, so no second buffer is
 * needed.
 */
#include "ChoiceName.h"

namespace {

bool IsLineEnd(WCHAR c) { return c == L'\0' || c == L'\r' || c == L'\n'; }

}  // namespace

void CutToChoiceName(LPWSTR text) {
    LPWSTR out = text;
    for (LPCWSTR in = text; !IsLineEnd(*in); ++in) {
        // The tests stop at the first mismatch, so none reads past the terminator.
        if (in[0] == L'(' && in[1] == L'&' && !IsLineEnd(in[2]) && in[2] != L'&' && in[3] == L')' &&
            IsLineEnd(in[4])) {
            while (out > text && out[-1] == L' ') --out;
            break;
        }
        // The marker goes; of "&&" one '&' stays.
        if (*in == L'&' && IsLineEnd(*++in)) break;
        *out++ = *in;
    }
    *out = L'\0';
}
