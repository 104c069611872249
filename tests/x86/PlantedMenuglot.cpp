// Stands in for a Menuglot.dll a user put into the install folder: each
// process that loads it leaves a file "<its own path>.loaded", and its
// exports rename nothing.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    WCHAR path[MAX_PATH + 8];
    DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return TRUE;
    lstrcatW(path, L".loaded");
    HANDLE mark = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return TRUE;
}

extern "C" int WINAPI TranslateStartMenu(LPCSTR, LPCSTR) { return 1; }
extern "C" int WINAPI RestoreStartMenu(LPCSTR, LPCSTR) { return 1; }
