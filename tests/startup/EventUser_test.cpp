// Who made a change: every event the program reports carries the SID of the
// account it runs as, which Event Viewer shows as the event's user. Wine
// does not print it, so the report call is recorded here, in-process, on
// its way to the real one.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>
#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueEvent.h"
#include "ScopedRestore.h"
#include "SimDriverInstall.h"
#include "Startup.h"
#include "StartupHooks.h"
#include "TokenUser.h"
#include "UiProbe.h"
#include "UserThread.h"
#include "resource.h"

namespace {

struct Reported {
    WORD type;
    DWORD id;
    std::wstring user;  // the SID in string form; empty for none
    std::vector<std::wstring> strings;
};
std::vector<Reported> g_reported;

std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text)) return L"";
    std::wstring s = text;
    LocalFree(text);
    return s;
}

BOOL WINAPI RecordReport(HANDLE source, WORD type, WORD category, DWORD id, PSID sid, WORD count, DWORD size,
                         LPCWSTR* strings, LPVOID data) {
    Reported r = {type, id, SidText(sid), {}};
    for (WORD i = 0; i < count; ++i) r.strings.push_back(strings[i]);
    g_reported.push_back(r);
    return ReportEventW(source, type, category, id, sid, count, size, strings, data);
}

template <DWORD Session>
BOOL WINAPI InSession(DWORD, DWORD* session) {
    *session = Session;
    return TRUE;
}

// Answers the dialog by choosing a radio and pressing Change, and every
// message box with OK.
void ChooseAndChange(HWND window, int radio) {
    if (GetDlgItem(window, IDC_BUTTON_CHANGE)) {
        pktest::Click(window, radio);
        pktest::Click(window, IDC_BUTTON_CHANGE);
    } else {
        pktest::ReadAndPressOk(window);
    }
}

TEST(eventUser, EveryEventNamesTheAccount) {
    struct Case {
        const char* name;
        const wchar_t* tail;
        DWORD control;  // before the run
        bool unattended;
        bool setFails;
        WORD type;  // of the one event; 0 for none
        DWORD id;
        std::vector<std::wstring> strings;  // after the text
    };
    const WORD kInfo = EVENTLOG_INFORMATION_TYPE;
    // A change is event 2; a setting the driver took that was in force
    // already is event 3, with the same strings: the choice, the mode, the
    // mode before (3 for a word without a mode) and how.
    const Case kCases[] = {
        {"/d", L"/d", 0x305, false, false, kInfo, 2, {L"IDC_RADIO_DISABLE", L"0", L"1", L"/d"}},
        {"/e", L"/e", 0x301, false, false, kInfo, 2, {L"IDC_RADIO_ENABLE_ONLY_AC", L"1", L"0", L"/e"}},
        {"/e in force", L"/e", 0x305, false, false, kInfo, 3, {L"IDC_RADIO_ENABLE_ONLY_AC", L"1", L"1", L"/e"}},
        {"/d over no mode", L"/d", 0x303, false, false, kInfo, 2, {L"IDC_RADIO_DISABLE", L"0", L"3", L"/d"}},
        {"/b unattended", L"/b", 0x305, true, false, kInfo, 2, {L"IDC_RADIO_ENABLE_AC_BATT", L"2", L"1", L"/b"}},
        {"/b unattended in force", L"/b", 0x304, true, false, kInfo, 3,
         {L"IDC_RADIO_ENABLE_AC_BATT", L"2", L"2", L"/b"}},
        {"dialog", L"", 0x305, false, false, kInfo, 2, {L"IDC_RADIO_DISABLE", L"0", L"1", L"dialog"}},
        {"dialog in force", L"", 0x301, false, false, kInfo, 3, {L"IDC_RADIO_DISABLE", L"0", L"0", L"dialog"}},
        {"/d refused", L"/d", 0x305, false, true, EVENTLOG_ERROR_TYPE, 1, {L"STR_MSG_ERR_POWERKEEP"}},
        {"dialog refused", L"", 0x305, false, true, EVENTLOG_ERROR_TYPE, 1, {L"STR_MSG_ERR_POWERKEEP"}},
        {"/e unattended refused", L"/e", 0x305, true, true, EVENTLOG_ERROR_TYPE, 1, {L"STR_MSG_ERR_POWERKEEP"}},
        {"/q", L"/q", 0x305, false, false, 0, 0, {}},
    };
    const std::wstring user = pktest::ProcessUserSid();
    ASSERT_EQ(user.compare(0, 4, L"S-1-"), 0) << testing::PrintToString(user);
    pktest::ScopedRestore<decltype(g_reportEvent)> report(g_reportEvent);
    g_reportEvent = RecordReport;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
        pktest::SimDriverInstall drv;
        drv.Set(L"Control", c.control);
        if (c.setFails) drv.Set(L"Fail", L"SetPowerkeepControl");
        pktest::ScopedRestore<StartupHooks> hooks(g_startupHooks);
        if (c.unattended) g_startupHooks.processIdToSessionId = InSession<0>;
        g_reported.clear();
        pktest::RunWithUser([&] { RunPowerkeep(GetModuleHandleW(nullptr), c.tail); },
                            [](HWND window) { ChooseAndChange(window, IDC_RADIO3_DISABLE); });
        if (!c.type) {
            EXPECT_TRUE(g_reported.empty());
            continue;
        }
        ASSERT_EQ(g_reported.size(), 1u);
        const Reported& r = g_reported.front();
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.user, user);
        ASSERT_EQ(r.strings.size(), c.strings.size() + 1);
        EXPECT_EQ(std::vector<std::wstring>(r.strings.begin() + 1, r.strings.end()), c.strings);
    }
}

// A switch run at every boot: the first run changes the setting (event 2),
// every later one confirms it (event 3), though each writes to the driver.
TEST(eventUser, RepeatedSwitchChangesOnceThenConfirms) {
    pktest::ScopedRestore<decltype(g_reportEvent)> report(g_reportEvent);
    g_reportEvent = RecordReport;
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
    pktest::SimDriverInstall drv;
    drv.Set(L"Control", 0x301);
    g_reported.clear();
    for (int run = 0; run < 3; ++run) RunPowerkeep(GetModuleHandleW(nullptr), L"/e");
    ASSERT_EQ(g_reported.size(), 3u);
    for (size_t i = 0; i < g_reported.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        const Reported& r = g_reported[i];
        EXPECT_EQ(r.id, i == 0 ? 2u : 3u);
        EXPECT_EQ(r.type, EVENTLOG_INFORMATION_TYPE);
        ASSERT_EQ(r.strings.size(), 5u);
        EXPECT_EQ(r.strings[3], i == 0 ? L"0" : L"1");
    }
    const std::vector<std::string> log = drv.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetPowerkeepControl 0x00000305"), 3) << "every run writes";
    EXPECT_EQ(drv.Control(), 0x305u);
}

}  // namespace
