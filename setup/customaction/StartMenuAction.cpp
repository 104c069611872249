/*
 * Plans the renaming of Start-menu entries in PlanEntries and carries it out in the deferred entry
 * points. PlanEntries packs the folders, the pairs and the plan into one text and stores it under
 * the name of each deferred action. Those share no memory with it: each reads its data through
 * ActionData::Read and goes on only if InAllUsersPrograms accepts the menu folder. Four of them
 * differ only in the step they hand to Rename, while TranslateEntries goes through Menuglot.
 */
#include "StartMenuAction.h"

#include <msiquery.h>
#include <ntsecapi.h>

#include "ActionData.h"
#include "ActionLog.h"
#include "AllUsersMenu.h"
#include "EntryRenames.h"
#include "MenuglotCall.h"
#include "PathJoinAny.h"

namespace {

// The Number temporaries live until the end of the full expression, so their text is still valid
// while LogInfo runs. The lines on failed and refused steps appear only when there were some.
void Report(MSIHANDLE install, LPCWSTR action, const ActionData& data, const RenameCount& count) {
    LogInfo(install, L"[1]: [2] entries renamed, [3] set aside, [4] set-aside removed in [5]",
            {action, Number(count.renamed).text, Number(count.setAside).text,
             Number(count.removed).text, data.menuDir});
    if (count.failed)
        LogInfo(install, L"[1]: [2] steps failed: the folder changed since the plan",
                {action, Number(count.failed).text});
    if (count.refused)
        LogInfo(install, L"[1]: [2] pairs left alone: not plain names, or paths over MAX_PATH",
                {action, Number(count.refused).text});
}

// Reads the action's data and runs one of the renaming steps on it.
void Rename(MSIHANDLE install, LPCWSTR action, RenameCount (*step)(const ActionData&)) {
    ActionData data;
    // Read comes first because it fills menuDir for the check; if either fails, the step does not
    // run and no count is reported.
    if (data.Read(install, action) && InAllUsersPrograms(install, action, data.menuDir))
        Report(install, action, data, step(data));
}

// A property of this session, read into buf; false when missing or too long.
bool ReadProperty(MSIHANDLE install, LPCWSTR name, LPWSTR buf, DWORD cch) {
    // Windows Installer reports an undefined property as success with an empty value, so only the
    // length that comes back in cch tells that there is one.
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
    Rename(install, L"UndoTranslateEntries", GiveBaseNames);
    return ERROR_SUCCESS;
}

UINT __stdcall RestoreEntries(MSIHANDLE install) {
    Rename(install, L"RestoreEntries", RunPlan);
    return ERROR_SUCCESS;
}

UINT __stdcall UndoRestoreEntries(MSIHANDLE install) {
    Rename(install, L"UndoRestoreEntries", UndoPlan);
    return ERROR_SUCCESS;
}

UINT __stdcall CommitRestoreEntries(MSIHANDLE install) {
    Rename(install, L"CommitRestoreEntries", DropSetAside);
    return ERROR_SUCCESS;
}

UINT __stdcall PlanEntries(MSIHANDLE install) {
    // text is formatted twice: first with an empty plan, so that Parse can fill data from it, and
    // at the end with the finished plan for the deferred actions.
    WCHAR entries[ActionData::kMaxChars], text[ActionData::kMaxChars];
    WCHAR installDir[MAX_PATH], menuDir[MAX_PATH];
    // Beside the tag and kMaxPairs characters for PlanRestore, the 2 is for the dot put before the
    // tag and for the terminator.
    WCHAR plan[ActionData::kMaxPairs + 2 + ActionData::kTagChars];
    ActionData data;
    // The pairs stay as the package carries them: decoded by Parse alone.
    if (!ReadProperty(install, L"INSTALLDIR", installDir, ARRAYSIZE(installDir)) ||
        !ReadProperty(install, L"ProgramMenuDir", menuDir, ARRAYSIZE(menuDir)) ||
        !ReadProperty(install, L"PowerkeepEntries", entries, ARRAYSIZE(entries)) ||
        !ActionData::Format(text, ARRAYSIZE(text), installDir, menuDir, L"", entries) ||
        !data.Parse(text, false)) {
        LogInfo(install, L"PlanEntries: INSTALLDIR, ProgramMenuDir or PowerkeepEntries unusable");
        return ERROR_SUCCESS;
    }
    if (!InAllUsersPrograms(install, L"PlanEntries", data.menuDir)) return ERROR_SUCCESS;
    // This plan's tag, new for every plan.
    BYTE random[ActionData::kTagChars / 2];
    WCHAR tag[ActionData::kTagChars + 1];
    if (!RtlGenRandom(random, sizeof(random))) {
        LogInfo(install, L"PlanEntries: no random tag (error [1])", {Number(GetLastError()).text});
        return ERROR_SUCCESS;
    }
    // Each byte gives two digits, hence half as many bytes as tag characters. Every wsprintfW also
    // writes a terminator, which the next round overwrites; the last one ends the tag.
    for (int i = 0; i < ActionData::kTagChars / 2; ++i) wsprintfW(tag + 2 * i, L"%02x", random[i]);
    // PlanRestore gets the tag through data alone, so it must be set before the call.
    data.tag = tag;
    int taken = PlanRestore(data, plan);
    if (taken)
        LogInfo(install, L"PlanEntries: [1] entries stay: their aside names in [2] exist already",
                {Number(taken).text, menuDir});
    // The inner lstrcatW returns plan, so the text becomes what PlanRestore wrote, a dot and the
    // tag.
    lstrcatW(lstrcatW(plan, L"."), tag);
    if (!ActionData::Format(text, ARRAYSIZE(text), installDir, menuDir, plan, entries)) {
        LogInfo(install, L"PlanEntries: the plan does not fit into CustomActionData");
        return ERROR_SUCCESS;
    }
    // Each twin's data before its step's, so that no step runs without a
    // twin that can undo it.
    for (LPCWSTR action : {L"UndoTranslateEntries", L"TranslateEntries", L"UndoRestoreEntries",
                           L"CommitRestoreEntries", L"RestoreEntries"}) {
        // Windows Installer hands a deferred action the property of its own name as
        // CustomActionData. Stopping at the first failure keeps the order's promise: if
        // TranslateEntries cannot be set, its twin has data already and RestoreEntries gets none.
        if (MsiSetPropertyW(install, action, text) != ERROR_SUCCESS) {
            LogInfo(install, L"PlanEntries: the data of [1] cannot be set; no step from there on",
                    {action});
            return ERROR_SUCCESS;
        }
    }
    LogInfo(install, L"PlanEntries: [1] for the pairs in [2]", {plan, menuDir});
    return ERROR_SUCCESS;
}
