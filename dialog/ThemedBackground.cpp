#include "ThemedBackground.h"

#include <uxtheme.h>

namespace {
typedef BOOL(WINAPI* PFN_IsThemeActive)();
typedef HRESULT(WINAPI* PFN_EnableThemeDialogTexture)(HWND, DWORD);
}  // namespace

void ApplyThemedBackground(HWND dlg) {
    // UxTheme.dll is not one of the DLLs the platform always takes from its
    // own folder: imported, a copy beside the program would be loaded into
    // this elevated process. Kept loaded, as an import would be.
    HMODULE uxtheme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!uxtheme) return;
    auto isThemeActive = reinterpret_cast<PFN_IsThemeActive>(
        reinterpret_cast<void*>(GetProcAddress(uxtheme, "IsThemeActive")));
    auto enableTexture = reinterpret_cast<PFN_EnableThemeDialogTexture>(
        reinterpret_cast<void*>(GetProcAddress(uxtheme, "EnableThemeDialogTexture")));
    if (isThemeActive && enableTexture && isThemeActive()) enableTexture(dlg, ETDT_ENABLETAB);
}
