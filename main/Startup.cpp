#include "Startup.h"

#include <commctrl.h>
#include <cwchar>
#include <new>

#include "CNVD07C1.h"
#include "CatalogueMessage.h"
#include "CcCheckDualExec.h"
#include "ChargeMode.h"
#include "FindCatalogue.h"
#include "MainDlg.h"
#include "RightsCheck.h"
#include "TextMgr.h"
#include "resource.h"

const wchar_t kInstanceMutexName[] = L"NVPK5E2A07D1C94B36F08A1D7E4C29B5F063";

namespace {

// A switch counts wherever its two characters appear in the tail, as a
// plain, case-sensitive substring.
bool HasSwitch(LPCWSTR tail, LPCWSTR sw) { return std::wcsstr(tail, sw) != nullptr; }

// Loads the driver library once to check it is usable and to learn whether
// the platform tells power sources apart. Shows the message on failure.
bool ProbeDriver(LPCWSTR tail, bool* twoChoice) {
    CNVD07C1 driver;
    if (!driver.Load()) {
        ShowCatalogueMessage(nullptr, L"STR_MSG_ERR_POWERKEEP");
        return false;
    }
    DWORD version = 0;
    if (driver.m_pfnGetVersionInfo(&version) != 0 || version < kMinDriverVersion) {
        driver.Free();
        ShowCatalogueMessage(nullptr, L"STR_MSG_ERR_POWERKEEP");
        return false;
    }
    DWORD info = 0;
    if (driver.m_pfnGetPowerkeepInfo(&info) != 0) {
        driver.Free();
        ShowCatalogueMessage(nullptr, L"STR_MSG_NOT_SUPPORT_POWERKEEP");
        return false;
    }
    *twoChoice = (info & kInfoTellsPowerSources) ? HasSwitch(tail, L"/w") : true;
    return true;
}

void Dispatch(HINSTANCE instance, LPCWSTR tail, bool twoChoice) {
    if (HasSwitch(tail, L"/d")) {
        SetChargeMode(kChargeOff);
    } else if (HasSwitch(tail, L"/e")) {
        SetChargeMode(kChargeOnMains);
    } else if (HasSwitch(tail, L"/b")) {
        if (!twoChoice) SetChargeMode(kChargeOnMainsBattery);
    } else if (twoChoice) {
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAINDLG_TWO), nullptr, TwoChoiceDlgProc, 0);
    } else {
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAINDLG_THREE), nullptr, ThreeChoiceDlgProc, 0);
    }
}

// The run's text manager, published in g_pTextMgr until the run ends.
class RunTexts {
public:
    explicit RunTexts(LPCWSTR catalog) { g_pTextMgr = new (std::nothrow) CTextMgr(catalog, L"MAIN"); }
    ~RunTexts() {
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
    }
    RunTexts(const RunTexts&) = delete;
    RunTexts& operator=(const RunTexts&) = delete;
    bool IsReady() const { return g_pTextMgr && g_pTextMgr->IsReady(); }
};

}  // namespace

int RunPowerkeep(HINSTANCE instance, LPCWSTR tail) {
    bool twoChoice = false;
    if (HasSwitch(tail, L"/v")) {
        g_nPreviewMode = 1;
        twoChoice = true;
    }
    if (HasSwitch(tail, L"/u")) {
        g_nPreviewMode = 1;
        twoChoice = false;
    }

    // Closed by the run-time library's exit processing, after this returns.
    static CcCheckDualExec guard;
    if (!guard.Check(kInstanceMutexName)) return 0;  // another instance runs

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // A failed query gives 0, so the rights check runs.
    const bool newPlatform = PlatformMajorVersion() >= 6;

    // Without a catalogue the path stays empty and every text is empty.
    WCHAR catalog[MAX_PATH] = L"";
    FindCatalogueFile(L"PWKMSG.ini", catalog);
    RunTexts texts(catalog);
    if (!texts.IsReady()) return 0;  // no memory for the texts: no message possible

    if (!g_nPreviewMode) {
        if (!newPlatform && !CheckAdminRights()) return 0;  // rights missing, message shown
        if (!ProbeDriver(tail, &twoChoice)) return 0;       // driver unusable, message shown
    }
    Dispatch(instance, tail, twoChoice);
    return 0;
}
