// Input for another process's dialog that the test waits on: clicks and
// commands sent (not posted) where nothing modal follows, so the dialog has
// handled them when the call returns; key presses as the keyboard delivers
// them, to the control that has the focus.
#pragma once
#include <windows.h>

namespace pktest {

// The control that has the keyboard focus in the window's thread, or null.
inline HWND FocusedWindow(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// A key-down and key-up posted to the focused control of the dialog (to the
// dialog itself when nothing has the focus); the dialog's message loop takes
// them as typed keys. Posting works under Wine's virtual display, where
// SendInput would need the window in the foreground.
inline void PressKey(HWND dlg, UINT vk) {
    HWND target = FocusedWindow(dlg);
    if (!target) target = dlg;
    LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16);
    LPARAM up = down | (LPARAM(1) << 30) | (LPARAM(1) << 31);
    PostMessageW(target, WM_KEYDOWN, vk, down);
    PostMessageW(target, WM_KEYUP, vk, up);
}

// A letter typed with Alt held, as the keyboard delivers it: a system key-down
// and key-up with the context bit set, posted like PressKey. The dialog's
// message loop turns it into WM_SYSCHAR, which selects the control whose
// text marks that letter as its access key. Letters A to Z.
inline void PressAltKey(HWND dlg, wchar_t letter) {
    HWND target = FocusedWindow(dlg);
    if (!target) target = dlg;
    const UINT vk = static_cast<UINT>(letter >= L'a' ? letter - L'a' + L'A' : letter);
    LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16) | (LPARAM(1) << 29);
    LPARAM up = down | (LPARAM(1) << 30) | (LPARAM(1) << 31);
    PostMessageW(target, WM_SYSKEYDOWN, vk, down);
    PostMessageW(target, WM_SYSKEYUP, vk, up);
}

// A mouse click on a button, done when this returns.
inline void ClickNow(HWND dlg, int id) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(GetDlgItem(dlg, id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

// A WM_COMMAND with the id and a notification code, handled when this returns.
inline void SendCommand(HWND dlg, int id, WORD code = BN_CLICKED) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(dlg, WM_COMMAND, MAKEWPARAM(id, code), 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

// A system-menu command, as choosing the item posts it.
inline void PostSysCommand(HWND dlg, WPARAM command) {
    PostMessageW(dlg, WM_SYSCOMMAND, command, 0);
}

}  // namespace pktest
