#include "StartMenuAction.h"

#include <msiquery.h>

#include "ActionData.h"
#include "ActionLog.h"
#include "AllUsersMenu.h"
#include "EntryRenames.h"
#include "MenuglotCall.h"
#include "PathJoin.h"

namespace {

void Rename(MSIHANDLE install, LPCWSTR action, Direction direction, bool dropDuplicates) {
    ActionData data;
    if (!data.Read(install, action) || !InAllUsersPrograms(install, action, data.menuDir)) return;
    RenameCount count = RenameEntries(data, direction, dropDuplicates);
    LogInfo(install, L"[1]: [2] entries renamed, [3] duplicates removed in [4]",
            {action, Number(count.renamed).text, Number(count.removed).text, data.menuDir});
    if (count.refused)
        LogInfo(install, L"[1]: [2] pairs left alone: not plain names, or paths over MAX_PATH",
                {action, Number(count.refused).text});
}

// A property of this session, read into buf; false when missing or too long.
bool ReadProperty(MSIHANDLE install, LPCWSTR name, LPWSTR buf, DWORD cch) {
    return MsiGetPropertyW(install, name, buf, &cch) == ERROR_SUCCESS && cch > 0;
}

}  // namespace

UINT __stdcall TranslateEntries(MSIHANDLE install) {
    ActionData data;
    if (data.Read(install, L"TranslateEntries") &&
        InAllUsersPrograms(install, L"TranslateEntries", data.menuDir))
        TranslateWithMenuglot(install, data);
    return ERROR_SUCCESS;
}

UINT __stdcall UndoTranslateEntries(MSIHANDLE install) {
    Rename(install, L"UndoTranslateEntries", Direction::ToBase, false);
    return ERROR_SUCCESS;
}

UINT __stdcall RestoreEntries(MSIHANDLE install) {
    Rename(install, L"RestoreEntries", Direction::ToBase, true);
    return ERROR_SUCCESS;
}

UINT __stdcall UndoRestoreEntries(MSIHANDLE install) {
    Rename(install, L"UndoRestoreEntries", Direction::ToLocal, false);
    return ERROR_SUCCESS;
}

UINT __stdcall PlanEntries(MSIHANDLE install) {
    WCHAR entries[4096], text[4096], plan[4096];
    WCHAR installDir[MAX_PATH], menuDir[MAX_PATH];
    ActionData data;
    if (!ReadProperty(install, L"INSTALLDIR", installDir, ARRAYSIZE(installDir)) ||
        !ReadProperty(install, L"ProgramMenuDir", menuDir, ARRAYSIZE(menuDir)) ||
        !ReadProperty(install, L"PowerkeepEntries", entries, ARRAYSIZE(entries)) ||
        !JoinPath(text, {installDir, L"|", menuDir, L"|", entries}) || !data.Parse(text) ||
        !PresentPairs(data, plan, ARRAYSIZE(plan))) {
        LogInfo(install, L"PlanEntries: INSTALLDIR, ProgramMenuDir or PowerkeepEntries unusable");
        return ERROR_SUCCESS;
    }
    if (!InAllUsersPrograms(install, L"PlanEntries", data.menuDir)) return ERROR_SUCCESS;
    MsiSetPropertyW(install, L"UndoRestoreEntries", plan);
    return ERROR_SUCCESS;
}
