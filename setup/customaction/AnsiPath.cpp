#include "AnsiPath.h"

#include <cwchar>

namespace {

// The flags WideCharToMultiByte takes for the code page: UTF-8 and GB18030
// refuse WC_NO_BEST_FIT_CHARS (and convert exactly anyway), the stateful
// and symbol ones take none.
DWORD ExactFlags(UINT codePage) {
    if (codePage == CP_UTF8 || codePage == 54936) return WC_ERR_INVALID_CHARS;
    if (codePage == 42 || codePage == 65000 || (codePage >= 50220 && codePage <= 50229) ||
        (codePage >= 57002 && codePage <= 57011))
        return 0;
    return WC_NO_BEST_FIT_CHARS;
}

}  // namespace

bool ToAnsiExact(LPCWSTR wide, CHAR (&ansi)[MAX_PATH]) {
    UINT codePage = GetACP();
    if (!WideCharToMultiByte(codePage, ExactFlags(codePage), wide, -1, ansi, MAX_PATH, nullptr,
                             nullptr))
        return false;
    WCHAR back[MAX_PATH];
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, ansi, -1, back, MAX_PATH) &&
           std::wcscmp(back, wide) == 0;
}

bool FromAnsi(LPCSTR ansi, WCHAR (&wide)[MAX_PATH]) {
    return MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, MAX_PATH) != 0;
}
