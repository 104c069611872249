#include "StartMenuAction.h"

#include <msiquery.h>

#include "ActionLog.h"
#include "CatalogueSweep.h"
#include "MenuglotCall.h"

namespace {

// Entries still under a name another language's catalogue gave them.
void RestoreOtherLanguages(MSIHANDLE install) {
    wchar_t dir[MAX_PATH];
    DWORD cch = ARRAYSIZE(dir);
    if (MsiGetPropertyW(install, L"CustomActionData", dir, &cch) != ERROR_SUCCESS || cch == 0 ||
        dir[cch - 1] != L'\\')
        return;
    int skipped = 0;
    int renamed = RestoreUnderEveryCatalogue(dir, &skipped);
    LogInfo(install, "%d entries named under another language given their base names", renamed);
    if (skipped) LogInfo(install, "%d paths longer than MAX_PATH left alone", skipped);
}

}  // namespace

UINT __stdcall TranslateEntries(MSIHANDLE install) {
    CallMenuglot(install, "TranslateStartMenu");
    return ERROR_SUCCESS;
}

UINT __stdcall RestoreEntries(MSIHANDLE install) {
    CallMenuglot(install, "RestoreStartMenu");
    RestoreOtherLanguages(install);
    return ERROR_SUCCESS;
}
