// The settings dialog in its two layouts.
#pragma once
#include <windows.h>

// Template 101: off / on while on mains power only / on while on mains or battery.
INT_PTR CALLBACK ThreeChoiceDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Template 102: off / on.
INT_PTR CALLBACK TwoChoiceDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// What both layouts share once their own controls are set up: the About
// entry, the caption and shared texts, the class icon, the themed background.
// Returns 0: the dialog sets no keyboard focus itself.
INT_PTR InitMainDlg(HWND dlg);

// Shows the version box for exactly IDM_ABOUT; returns 0 so that the
// platform's default processing still sees every system command.
INT_PTR OnMainDlgSysCommand(HWND dlg, WPARAM command);
