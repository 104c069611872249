#pragma once
#include <windows.h>

// The name of a choice as a box or an event gives it: the first line of its
// radio text without the access-key marker. A "&" before a character goes
// ("&&" leaves one "&"), and so does a trailing "(&X)" group with the blanks
// before it ("&Off" and "Off (&O)" give "Off"). Cut to fit cchOut.
void ChoiceName(LPCWSTR text, LPWSTR out, size_t cchOut);
