#include "Startup.h"

#include <commctrl.h>
#include <cwchar>
#include <new>

#include "CNVD07C1.h"
#include "CatalogueEvent.h"
#include "CatalogueMessage.h"
#include "CcCheckDualExec.h"
#include "ChargeMode.h"
#include "FindCatalogue.h"
#include "MainDlg.h"
#include "RightsCheck.h"
#include "RunOutcome.h"
#include "TextMgr.h"
#include "Unattended.h"
#include "resource.h"

const wchar_t kInstanceMutexName[] = L"NVPK5E2A07D1C94B36F08A1D7E4C29B5F063";

namespace {

// A switch counts wherever its two characters appear in the tail, as a
// plain, case-sensitive substring.
bool HasSwitch(LPCWSTR tail, LPCWSTR sw) { return std::wcsstr(tail, sw) != nullptr; }

// A switch that does its work without the dialog: an action, or "/q".
bool HasAction(LPCWSTR tail) {
    return HasSwitch(tail, L"/d") || HasSwitch(tail, L"/e") || HasSwitch(tail, L"/b") || HasSwitch(tail, L"/q");
}

// The catalogue key of the radio text that names a mode in the layout.
LPCWSTR ChoiceKey(int mode, bool twoChoice) {
    if (mode == kChargeOff) return L"IDC_RADIO_DISABLE";
    if (mode == kChargeOnMainsBattery) return L"IDC_RADIO_ENABLE_AC_BATT";
    return twoChoice ? L"IDC_RADIO_ENABLE" : L"IDC_RADIO_ENABLE_ONLY_AC";
}

// "/q": the mode in force as one line, "0", "1" or "2" and CR LF, on a
// standard output that takes it. A line not written, whatever the handle
// (none, or one whose writes fail): attended, a box naming the choice;
// unattended, its own outcome with the mode's number. Nothing is written
// or shown when the read fails.
Outcome TellMode(bool twoChoice) {
    int mode;
    if (!GetChargeMode(&mode)) return TellOutcome(Outcome::kReadRefused);
    const char line[] = {static_cast<char>('0' + mode), '\r', '\n'};
    DWORD written;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, sizeof(line), &written, nullptr)) return Outcome::kDone;
    if (!g_unattendedRun) ShowCatalogueMessage(nullptr, ChoiceKey(mode, twoChoice), true);
    const WCHAR number[] = {static_cast<WCHAR>(L'0' + mode), L'\0'};
    return TellOutcome(Outcome::kNotWritten, number);
}

// Loads the driver library once to check it is usable and to learn whether
// the platform tells power sources apart. Tells the failure.
Outcome ProbeDriver(LPCWSTR tail, bool* twoChoice) {
    CNVD07C1 driver;
    if (!driver.Load()) return TellOutcome(Outcome::kDriverUnusable);
    DWORD version = 0;
    DWORD status = driver.m_pfnGetVersionInfo(&version);
    if (status != 0 || version < kMinDriverVersion) {
        driver.Free();
        return TellOutcome(status != 0 ? Outcome::kDriverUnusable : Outcome::kDriverTooOld);
    }
    DWORD info = 0;
    if (driver.m_pfnGetPowerkeepInfo(&info) != 0) {
        driver.Free();
        return TellOutcome(Outcome::kNotSupported);
    }
    *twoChoice = (info & kInfoTellsPowerSources) ? HasSwitch(tail, L"/w") : true;
    return Outcome::kDone;
}

// The silent action, the query or the dialog. Each setting the driver took
// is recorded as an event, a change or a confirmation; a failed one is told
// as RunOutcome.h says.
Outcome Dispatch(HINSTANCE instance, LPCWSTR tail, bool twoChoice) {
    int mode = kChargeOff;
    LPCWSTR how = L"/d";
    if (HasSwitch(tail, how)) {
        mode = kChargeOff;
    } else if (HasSwitch(tail, how = L"/e")) {
        mode = kChargeOnMains;
    } else if (HasSwitch(tail, how = L"/b")) {
        if (twoChoice) return TellOutcome(Outcome::kNoBatteryChoice);
        mode = kChargeOnMainsBattery;
    } else if (HasSwitch(tail, L"/q")) {
        return TellMode(twoChoice);
    } else if (twoChoice) {
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAINDLG_TWO), nullptr, TwoChoiceDlgProc, 0);
        return Outcome::kDone;
    } else {
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAINDLG_THREE), nullptr, ThreeChoiceDlgProc, 0);
        return Outcome::kDone;
    }
    int was;
    if (!SetChargeMode(mode, &was)) return TellOutcome(Outcome::kChangeRefused);
    WriteChangeEvent(ChoiceKey(mode, twoChoice), mode, was, how);
    return Outcome::kDone;
}

// The run's text manager, published in g_pTextMgr until the run ends.
// Without a catalogue the path stays empty and every text is empty.
class RunTexts {
public:
    RunTexts() {
        WCHAR catalog[MAX_PATH] = L"";
        FindCatalogueFile(L"PWKMSG.ini", catalog);
        g_pTextMgr = new (std::nothrow) CTextMgr(catalog, L"MAIN");
    }
    ~RunTexts() {
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
    }
    RunTexts(const RunTexts&) = delete;
    RunTexts& operator=(const RunTexts&) = delete;
    bool IsReady() const { return g_pTextMgr && g_pTextMgr->IsReady(); }
};

// Ends an unattended run that stops before the run's texts exist, telling
// why with texts of its own.
int EndEarly(Outcome outcome, LPCWSTR detail = nullptr) {
    RunTexts texts;
    return ExitCodeOf(texts.IsReady() ? TellOutcome(outcome, detail) : TellOutcome(Outcome::kNoMemory));
}

}  // namespace

int RunPowerkeep(HINSTANCE instance, LPCWSTR tail) {
    g_unattendedRun = IsUnattendedRun();
    bool twoChoice = false;
    if (HasSwitch(tail, L"/v")) {
        g_nPreviewMode = 1;
        twoChoice = true;
    }
    if (HasSwitch(tail, L"/u")) {
        g_nPreviewMode = 1;
        twoChoice = false;
    }
    // Nobody could ever answer the dialog: no retry can help either.
    if (g_unattendedRun && !HasAction(tail)) return EndEarly(Outcome::kNeedsUser);
    // No system error box (a driver library that does not load) either.
    if (g_unattendedRun) SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

    // Closed by the run-time library's exit processing, after this returns.
    static CcCheckDualExec guard;
    if (!guard.Check(kInstanceMutexName)) {  // another instance runs, or a stranger blocks it
        if (!g_unattendedRun) return 0;
        return guard.IsBlocked() ? EndEarly(Outcome::kBlocked, guard.Owner()) : EndEarly(Outcome::kAlreadyRunning);
    }

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // A failed query gives 0, so the rights check runs.
    const bool newPlatform = PlatformMajorVersion() >= 6;

    RunTexts texts;
    if (!texts.IsReady()) return ExitCodeOf(TellOutcome(Outcome::kNoMemory));

    if (!g_nPreviewMode) {
        if (!newPlatform && !CheckAdminRights()) return ExitCodeOf(Outcome::kRightsMissing);
        Outcome probed = ProbeDriver(tail, &twoChoice);
        if (probed != Outcome::kDone) return ExitCodeOf(probed);
    }
    return ExitCodeOf(Dispatch(instance, tail, twoChoice));
}
