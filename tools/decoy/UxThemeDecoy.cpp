// A planted UxTheme.dll: loading it leaves the file "<its own path>.loaded"
// beside it. It exports the two calls the settings dialog makes, so that a
// program importing them would still start and show its dialog.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI IsThemeActive() { return FALSE; }

extern "C" __declspec(dllexport) HRESULT WINAPI EnableThemeDialogTexture(HWND, DWORD) { return S_OK; }

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    WCHAR mark[MAX_PATH + 8];
    DWORD n = GetModuleFileNameW(self, mark, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return TRUE;
    lstrcatW(mark, L".loaded");
    HANDLE h = CreateFileW(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return TRUE;
}
