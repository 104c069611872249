/*
 * Both writers gather their strings in a local array and pass it to Report, which opens the event
 * source, reports with the process user's SID and closes the source again.
 */
#include "CatalogueEvent.h"

#include "ChargeMode.h"
#include "ChoiceName.h"
#include "EventMessages.h"
#include "PathJoinW.h"
#include "ProcessUser.h"
#include "TextMgr.h"

decltype(&ReportEventW) g_reportEvent = ReportEventW;

namespace {

void Report(WORD eventType, DWORD id, WORD count, LPCWSTR* strings) {
    HANDLE source = RegisterEventSourceW(nullptr, L"Powerkeep");
    // Without a source the event is dropped, and the callers are not told.
    if (!source) return;
    ProcessUser account;
    g_reportEvent(source, eventType, 0, id, ReadProcessUser(&account), count, 0, strings, nullptr);
    DeregisterEventSource(source);
}

}  // namespace

void WriteCatalogueEvent(LPCWSTR key, WORD eventType, LPCWSTR detail) {
    // Memory ran out before the run's texts: the key tells what happened.
    LPCWSTR strings[] = {g_pTextMgr ? g_pTextMgr->GetText(key) : key, key, detail};
    // The count keeps a null detail out of the event.
    Report(eventType, PK_EVENT_CATALOGUE_TEXT, detail ? 3 : 2, strings);
}

void WriteChangeEvent(LPCWSTR choiceKey, int mode, int was, LPCWSTR how) {
    if (g_nPreviewMode) return;  // the driver was left alone
    const bool changed = mode != was;
    // Whole catalogue values: 511 characters each.
    WCHAR name[512];
    // GetText reuses one buffer, so the name is copied before the message text is fetched.
    JoinPath(name, {g_pTextMgr->GetText(choiceKey)});
    CutToChoiceName(name);
    WCHAR message[1024];
    JoinPath(message, {g_pTextMgr->GetText(changed ? L"STR_MSG_FINISH_CHANGESETTING" : L"STR_MSG_ALREADY_IN_FORCE"),
                       L"\r\n", name});
    // Two one-digit strings share the array: mode 2 after 0 gives "2" at numbers and "0" at
    // numbers + 2.
    WCHAR numbers[] = {static_cast<WCHAR>(L'0' + mode), L'\0', static_cast<WCHAR>(L'0' + was), L'\0'};
    LPCWSTR strings[] = {message, choiceKey, numbers, numbers + 2, how};
    Report(EVENTLOG_INFORMATION_TYPE, changed ? PK_EVENT_SETTING_CHANGED : PK_EVENT_SETTING_IN_FORCE, 5, strings);
}
