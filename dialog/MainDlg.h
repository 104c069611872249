// The settings dialog in its two layouts.
#pragma once
#include <windows.h>

// Template 101: off / on while on mains power only / on while on mains or battery.
INT_PTR CALLBACK ThreeChoiceDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Template 102: off / on.
INT_PTR CALLBACK TwoChoiceDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
