// Finds and drives the windows of a process (this one or another) the way a
// user would: reads captions, control texts and states, clicks buttons.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace pktest {

const wchar_t kDialogClass[] = L"#32770";

// Visible top-level windows of a process with the given class.
std::vector<HWND> TopLevelWindows(DWORD pid, const wchar_t* cls = kDialogClass);

// Waits until such a window appears (also one owned by `owner`, when given),
// or returns null after timeoutMs.
HWND WaitForWindow(DWORD pid, DWORD timeoutMs, const wchar_t* cls = kDialogClass,
                   HWND owner = nullptr);

// Waits until the window is gone; false on time-out.
bool WaitForWindowGone(HWND hwnd, DWORD timeoutMs);

std::wstring TextOf(HWND hwnd);
std::wstring ItemText(HWND dlg, int id);
// The message of a standard message box (its static control 0xFFFF).
std::wstring MessageBoxText(HWND box);

bool IsChecked(HWND dlg, int id);
bool IsEnabled(HWND dlg, int id);

// Clicks a button as the mouse would (BM_CLICK, posted).
void Click(HWND dlg, int id);

}  // namespace pktest
