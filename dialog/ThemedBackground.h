// The themed dialog background, through UxTheme.dll taken from the system
// folder at run time.
#pragma once
#include <windows.h>

// Gives the dialog the tab-page texture when visual styles are active; does
// nothing when they are not, or when the library or its calls cannot be had.
void ApplyThemedBackground(HWND dlg);
