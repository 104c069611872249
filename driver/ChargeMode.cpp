#include "ChargeMode.h"

#include "CNVD07C1.h"

int g_nPreviewMode = 0;

namespace {

// Mode codes in the low byte of the control word; the upper 24 bits belong
// to the driver and are written back as read.
const DWORD kCodeOff = 1;
const DWORD kCodeOnMains = 5;
const DWORD kCodeOnMainsBattery = 4;
const DWORD kCodeMask = 0xFF;

// Loads the library and passes the version gate and the capability query,
// then reads the control word. The caller's driver object frees the library.
bool ReadControl(CNVD07C1& driver, DWORD* control) {
    if (!driver.Load()) return false;
    DWORD version = 0;
    if (driver.m_pfnGetVersionInfo(&version) != 0) return false;
    if (version < kMinDriverVersion) return false;
    DWORD info = 0;
    if (driver.m_pfnGetPowerkeepInfo(&info) != 0) return false;
    return driver.m_pfnGetPowerkeepControl(control) == 0;
}

// The mode of a control word; kChargeUnknown for a code of none.
int ModeOf(DWORD control) {
    switch (control & kCodeMask) {
    case kCodeOff: return kChargeOff;
    case kCodeOnMains: return kChargeOnMains;
    case kCodeOnMainsBattery: return kChargeOnMainsBattery;
    }
    return kChargeUnknown;
}

}  // namespace

BOOL GetChargeMode(int* mode) {
    *mode = kChargeUnknown;
    if (g_nPreviewMode) return FALSE;

    CNVD07C1 driver;
    DWORD control = 0;
    if (!ReadControl(driver, &control)) return FALSE;
    *mode = ModeOf(control);
    return *mode != kChargeUnknown;
}

BOOL SetChargeMode(int mode, int* was) {
    int unused;
    if (!was) was = &unused;
    *was = kChargeUnknown;
    if (g_nPreviewMode) return TRUE;

    CNVD07C1 driver;
    DWORD control = 0;
    if (!ReadControl(driver, &control)) return FALSE;
    *was = ModeOf(control);
    DWORD code = mode == kChargeOnMains          ? kCodeOnMains
                 : mode == kChargeOnMainsBattery ? kCodeOnMainsBattery
                                                 : kCodeOff;
    return driver.m_pfnSetPowerkeepControl((control & ~kCodeMask) | code) == 0;
}
