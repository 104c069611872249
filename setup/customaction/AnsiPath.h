// Paths in the system's ANSI code page, the form Menuglot takes: single-byte,
// double-byte or UTF-8 alike.
#pragma once
#include <windows.h>

// The ANSI form of wide, only when it converts back to the same text: never
// a best-fit or default character that could name another file.
bool ToAnsiExact(LPCWSTR wide, CHAR (&ansi)[MAX_PATH]);

// The wide form of an ANSI text; false when it does not fit.
bool FromAnsi(LPCSTR ansi, WCHAR (&wide)[MAX_PATH]);
