/*
 * Finds windows by process, class and, if wanted, owner, then reads or clicks their controls from
 * outside. Both searches run EnumWindows with CollectWindow as the filter and an EnumState
 * carrying criteria and results. The waits poll every 20 ms, so they work on windows of other
 * processes too.
 */
#include "UiProbe.h"

namespace pktest {

namespace {
struct EnumState {
    DWORD pid;
    const wchar_t* cls;
    HWND owner;
    std::vector<HWND> found;
};

// Returns TRUE even for a mismatch, because FALSE would end the enumeration early.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
    EnumState* st = reinterpret_cast<EnumState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != st->pid || !IsWindowVisible(hwnd)) return TRUE;
    wchar_t cls[64];
    GetClassNameW(hwnd, cls, ARRAYSIZE(cls));
    if (lstrcmpW(cls, st->cls) != 0) return TRUE;
    // A null owner accepts windows with any owner or none.
    if (st->owner && GetWindow(hwnd, GW_OWNER) != st->owner) return TRUE;
    st->found.push_back(hwnd);
    return TRUE;
}
}  // namespace

std::vector<HWND> TopLevelWindows(DWORD pid, const wchar_t* cls) {
    EnumState st{pid, cls, nullptr, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&st));
    return st.found;
}

HWND WaitForWindow(DWORD pid, DWORD timeoutMs, const wchar_t* cls, HWND owner) {
    DWORD start = GetTickCount();
    for (;;) {
        EnumState st{pid, cls, owner, {}};
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&st));
        if (!st.found.empty()) return st.found.front();
        // The search comes first, so a timeout of 0 still looks once. Unsigned subtraction
        // survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 0x20 ms.
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(20);
    }
}

bool WaitForWindowGone(HWND hwnd, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    // A hidden window counts as gone, even if it still exists.
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t buf[2048] = L"";
    DWORD_PTR got = 0;
    // WM_GETTEXT is sent directly because GetWindowTextW cannot read a control in another process.
    // The timeout keeps a hung window from blocking the test.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, ARRAYSIZE(buf), reinterpret_cast<LPARAM>(buf),
                        SMTO_ABORTIFHUNG, 5000, &got);
    return std::wstring(buf, got);
}

std::wstring ItemText(HWND dlg, int id) {
    HWND item = GetDlgItem(dlg, id);
    return item ? TextOf(item) : std::wstring();
}

std::wstring MessageBoxText(HWND box) { return ItemText(box, 0xFFFF); }

bool IsChecked(HWND dlg, int id) {
    return SendDlgItemMessageW(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }

// Posting returns before the click is handled, so a handler that opens a modal dialog does not
// block the caller; wait for the effect before checking it.
void Click(HWND dlg, int id) { PostMessageW(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }

}  // namespace pktest
