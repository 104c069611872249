#include "MenuglotCall.h"

#include <cstring>
#include <cwchar>

#include "ActionLog.h"
#include "FindCatalogueA.h"
#include "PathJoinAny.h"
#include "ProgramsFolder.h"
#include "TextMgrA.h"

const char kCatalogueName[] = "PWKMSG.ini";

namespace {

const WCHAR kExport[] = L"TranslateStartMenu";
using MenuglotExport = int(WINAPI*)(LPCSTR installDir, LPCSTR catalogName);

// The ANSI form Menuglot takes, only when it converts back to the same
// text: never a best-fit name that could be another folder.
bool ToAnsi(LPCWSTR wide, CHAR (&ansi)[MAX_PATH]) {
    if (!WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, MAX_PATH, nullptr,
                             nullptr))
        return false;
    WCHAR back[MAX_PATH];
    return MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, MAX_PATH) &&
           std::wcscmp(back, wide) == 0;
}

bool ToWide(LPCSTR ansi, WCHAR (&wide)[MAX_PATH]) {
    return MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, MAX_PATH) != 0;
}

// Menuglot's own lookup and reader (the same sources): the catalogue it
// will use must name the product's Start-menu folder and pairs the package
// lists, so the call renames nothing else. Logs why not.
bool CatalogueStaysInside(MSIHANDLE install, const ActionData& data, LPCSTR installDir) {
    CHAR catalogue[MAX_PATH];
    if (!FindCatalogueFileA(installDir, kCatalogueName, catalogue)) {
        LogInfo(install, L"[1]: no catalogue for this language under [2]", {kExport, data.installDir});
        return false;
    }
    WCHAR wideCatalogue[MAX_PATH] = L"";
    ToWide(catalogue, wideCatalogue);
    CTextMgrA reader(catalogue, "SMLocalize");
    if (!reader.IsReady()) return false;

    CHAR programs[MAX_PATH], folder[MAX_PATH];
    LPCSTR app = reader.GetText("AppName", nullptr);
    WCHAR wideFolder[MAX_PATH] = L"";
    bool inside = !reader.LastTextMayBeCut() && GetCommonProgramsFolder(programs) &&
                  JoinPath(folder, {programs, "\\", app, "\\"}) && ToWide(folder, wideFolder) &&
                  CompareStringOrdinal(wideFolder, -1, data.menuDir, -1, TRUE) == CSTR_EQUAL;
    if (!inside) {
        LogInfo(install, L"[1]: [2] names the folder [3], not [4]",
                {kExport, wideCatalogue, wideFolder, data.menuDir});
        return false;
    }
    for (int n = 0;; ++n) {
        CHAR key[32];
        WCHAR names[2][MAX_PATH];
        bool cut = false;
        const char* formats[2] = {"BaseName%d", "LocalName%d"};
        for (int i = 0; i < 2; ++i) {
            wsprintfA(key, formats[i], n);
            LPCSTR name = reader.GetText(key, nullptr);
            if (name[0] == '\0') return true;  // Menuglot stops here too
            cut = cut || reader.LastTextMayBeCut() || !ToWide(name, names[i]);
        }
        if (!cut && (std::wcscmp(names[0], names[1]) == 0 || data.Knows(names[0], names[1])))
            continue;
        LogInfo(install, L"[1]: [2] gives [3] a name the package does not list: [4]",
                {kExport, wideCatalogue, cut ? L"?" : names[0], cut ? L"?" : names[1]});
        return false;
    }
}

}  // namespace

void TranslateWithMenuglot(MSIHANDLE install, const ActionData& data) {
    CHAR dir[MAX_PATH];
    if (!ToAnsi(data.installDir, dir)) {
        LogInfo(install, L"[1]: [2] has no exact form in the ANSI code page Menuglot takes",
                {kExport, data.installDir});
        return;
    }
    if (!CatalogueStaysInside(install, data, dir)) return;

    // Menuglot.dll from the install folder and nowhere else; what it loads
    // in turn from its own folder or System32 only.
    WCHAR path[MAX_PATH];
    HMODULE menuglot = nullptr;
    if (JoinPath(path, {data.installDir, L"Menuglot.dll"}))
        menuglot = LoadLibraryExW(path, nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    else
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
    if (!menuglot) {
        LogInfo(install, L"[1]: cannot load [2]Menuglot.dll (error [3])",
                {kExport, data.installDir, Number(GetLastError()).text});
        return;
    }
    auto fn = reinterpret_cast<MenuglotExport>(
        reinterpret_cast<void*>(GetProcAddress(menuglot, "TranslateStartMenu")));
    if (fn) {
        int result = fn(dir, kCatalogueName);
        LogInfo(install, L"[1]([2], PWKMSG.ini) returned [3]",
                {kExport, data.installDir, Number(result).text});
    } else {
        LogInfo(install, L"[1]: not exported by [2]Menuglot.dll", {kExport, data.installDir});
    }
    FreeLibrary(menuglot);
}
