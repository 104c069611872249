#include "MenuglotCall.h"

#include <cstring>
#include <cwchar>

#include "ActionLog.h"
#include "AnsiPath.h"
#include "FindCatalogueA.h"
#include "MenuglotResource.h"
#include "PathJoinAny.h"
#include "ProgramsFolder.h"
#include "ProtectedFolder.h"
#include "SafeName.h"
#include "TextMgrA.h"

const char kCatalogueName[] = "PWKMSG.ini";

extern "C" IMAGE_DOS_HEADER __ImageBase;  // this DLL, which carries Menuglot

namespace {

const WCHAR kExport[] = L"TranslateStartMenu";
using MenuglotExport = int(WINAPI*)(LPCSTR installDir, LPCSTR catalogName);

// Menuglot's own lookup and reader (the same sources), on the copies in
// copyDir: the catalogue it will use must name the product's Start-menu
// folder and pairs the package lists, so the call renames nothing else.
// Logs why not, naming the installed file the copy came from.
bool CatalogueStaysInside(MSIHANDLE install, const ActionData& data, LPCSTR copyDir) {
    CHAR catalogue[MAX_PATH];
    if (!FindCatalogueFileA(copyDir, kCatalogueName, catalogue)) {
        LogInfo(install, L"[1]: no catalogue for this language under [2]", {kExport, data.installDir});
        return false;
    }
    WCHAR relative[MAX_PATH] = L"", wideCatalogue[MAX_PATH] = L"";
    FromAnsi(catalogue + lstrlenA(copyDir), relative);
    JoinPath(wideCatalogue, {data.installDir, relative});
    CTextMgrA reader(catalogue, "SMLocalize");
    if (!reader.IsReady()) return false;

    CHAR programs[MAX_PATH], folder[MAX_PATH];
    LPCSTR app = reader.GetText("AppName", nullptr);
    WCHAR wideFolder[MAX_PATH] = L"";
    bool inside = !reader.LastTextMayBeCut() && GetCommonProgramsFolder(programs) &&
                  JoinPath(folder, {programs, "\\", app, "\\"}) && FromAnsi(folder, wideFolder) &&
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
            cut = cut || reader.LastTextMayBeCut() || !FromAnsi(name, names[i]);
        }
        if (!cut && (std::wcscmp(names[0], names[1]) == 0 || data.Knows(names[0], names[1])))
            continue;
        LogInfo(install, L"[1]: [2] gives [3] a name the package does not list: [4]",
                {kExport, wideCatalogue, cut ? L"?" : names[0], cut ? L"?" : names[1]});
        return false;
    }
}

// The one read of the install folder: Language.ini and the catalogue in
// every folder it names copied into folder, where Menuglot will pick one
// by its own rule. What is missing there stays missing.
void CopyCatalogues(const ActionData& data, ProtectedFolder& folder) {
    WCHAR source[MAX_PATH], mapCopy[MAX_PATH];
    if (!JoinPath(source, {data.installDir, L"Language.ini"}) ||
        !folder.CopyIn(source, L"Language.ini") || !JoinPath(mapCopy, {folder.Path(), L"Language.ini"}))
        return;
    CHAR ansiMap[MAX_PATH], keys[4096];
    if (!ToAnsiExact(mapCopy, ansiMap)) return;
    GetPrivateProfileStringA("Folder", nullptr, "", keys, sizeof(keys), ansiMap);
    for (LPCSTR key = keys; *key; key += lstrlenA(key) + 1) {
        // Each value as Menuglot reads it.
        CHAR value[MAX_PATH];
        DWORD n = GetPrivateProfileStringA("Folder", key, "", value, ARRAYSIZE(value), ansiMap);
        WCHAR wideValue[MAX_PATH], name[MAX_PATH], relative[MAX_PATH];
        if (n + 1 >= ARRAYSIZE(value) || !IsRelativeFolderPath(value) || !FromAnsi(value, wideValue) ||
            !FromAnsi(kCatalogueName, name) || !JoinPath(relative, {wideValue, L"\\", name}) ||
            !JoinPath(source, {data.installDir, relative}))
            continue;
        folder.CopyIn(source, relative);
    }
}

}  // namespace

void TranslateWithMenuglot(MSIHANDLE install, const ActionData& data) {
    ProtectedFolder folder;
    if (!folder.Create()) {
        LogInfo(install, L"[1]: cannot make a folder of its own in the temp folder (error [2])",
                {kExport, Number(GetLastError()).text});
        return;
    }
    CHAR dir[MAX_PATH];
    if (!ToAnsiExact(folder.Path(), dir)) {
        LogInfo(install, L"[1]: [2] has no exact form in the ANSI code page Menuglot takes",
                {kExport, folder.Path()});
        return;
    }
    // The Menuglot this DLL carries, never the one in the install folder.
    HRSRC resource = FindResourceW(reinterpret_cast<HMODULE>(&__ImageBase),
                                   MAKEINTRESOURCEW(IDR_MENUGLOT), MAKEINTRESOURCEW(10));
    HGLOBAL bytes = resource ? LoadResource(reinterpret_cast<HMODULE>(&__ImageBase), resource)
                             : nullptr;
    WCHAR path[MAX_PATH];
    if (!bytes || !folder.Write(L"Menuglot.dll", LockResource(bytes),
                                SizeofResource(reinterpret_cast<HMODULE>(&__ImageBase), resource)) ||
        !JoinPath(path, {folder.Path(), L"Menuglot.dll"})) {
        LogInfo(install, L"[1]: cannot write Menuglot.dll into [2] (error [3])",
                {kExport, folder.Path(), Number(GetLastError()).text});
        return;
    }
    CopyCatalogues(data, folder);
    if (!CatalogueStaysInside(install, data, dir)) return;

    // What Menuglot loads in turn comes from its own folder or System32 only.
    HMODULE menuglot =
        LoadLibraryExW(path, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!menuglot) {
        LogInfo(install, L"[1]: cannot load [2] (error [3])",
                {kExport, path, Number(GetLastError()).text});
        return;
    }
    auto fn = reinterpret_cast<MenuglotExport>(
        reinterpret_cast<void*>(GetProcAddress(menuglot, "TranslateStartMenu")));
    if (fn) {
        int result = fn(dir, kCatalogueName);
        LogInfo(install, L"[1]([2], PWKMSG.ini) returned [3]",
                {kExport, data.installDir, Number(result).text});
    } else {
        LogInfo(install, L"[1]: not exported by [2]", {kExport, path});
    }
    FreeLibrary(menuglot);
}
