#include "CatalogueEvent.h"

#include "ChargeMode.h"
#include "ChoiceName.h"
#include "EventMessages.h"
#include "PathJoinW.h"
#include "TextMgr.h"

decltype(&ReportEventW) g_reportEvent = ReportEventW;

namespace {

void Report(WORD eventType, DWORD id, WORD count, LPCWSTR* strings) {
    HANDLE source = RegisterEventSourceW(nullptr, L"Powerkeep");
    if (!source) return;
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } account;
    PSID sid = nullptr;
    HANDLE token;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD length;
        if (GetTokenInformation(token, TokenUser, &account, sizeof(account), &length)) sid = account.user.User.Sid;
        CloseHandle(token);
    }
    g_reportEvent(source, eventType, 0, id, sid, count, 0, strings, nullptr);
    DeregisterEventSource(source);
}

}  // namespace

void WriteCatalogueEvent(LPCWSTR key, WORD eventType, LPCWSTR detail) {
    // Memory ran out before the run's texts: the key tells what happened.
    LPCWSTR strings[] = {g_pTextMgr ? g_pTextMgr->GetText(key) : key, key, detail};
    Report(eventType, PK_EVENT_CATALOGUE_TEXT, detail ? 3 : 2, strings);
}

void WriteChangeEvent(LPCWSTR choiceKey, int mode, LPCWSTR how) {
    if (g_nPreviewMode) return;  // the driver was left alone
    // Whole catalogue values: 511 characters each.
    WCHAR name[512];
    JoinPath(name, {g_pTextMgr->GetText(choiceKey)});
    CutToChoiceName(name);
    WCHAR message[1024];
    JoinPath(message, {g_pTextMgr->GetText(L"STR_MSG_FINISH_CHANGESETTING"), L"\r\n", name});
    WCHAR number[] = {static_cast<WCHAR>(L'0' + mode), L'\0'};
    LPCWSTR strings[] = {message, choiceKey, number, how};
    Report(EVENTLOG_INFORMATION_TYPE, PK_EVENT_SETTING_CHANGED, 4, strings);
}
