// The charge mode of the platform's USB charging function, read and written
// through the driver library, which each call loads and frees again.
#pragma once
#include <windows.h>

enum ChargeMode {
    kChargeOff = 0,
    kChargeOnMains = 1,         // on while on mains power only; "on" in two-choice
    kChargeOnMainsBattery = 2,  // on while on mains power or battery
    kChargeUnknown = 3,         // what a failed read gives
};

// Process-wide preview flag: set once at start-up; the operations below then
// leave the driver alone.
extern int g_nPreviewMode;

// Writes the mode on every path: kChargeUnknown on failure (always so in
// preview mode). 1 on success, 0 on failure.
BOOL GetChargeMode(int* mode);

// 1 on success (at once in preview mode), 0 on failure. Modes other than
// kChargeOnMains and kChargeOnMainsBattery switch the function off. Writes
// was, unless null, on every path: the mode the control word held before
// the write, kChargeUnknown for a code of none or a word not read.
BOOL SetChargeMode(int mode, int* was = nullptr);
