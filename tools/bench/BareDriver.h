// The simulated driver found through the driver package's registry values,
// loaded and bound as directly as Win32 allows: the least the product's
// driver binding could do.
#pragma once
#include <windows.h>

struct BareDriver {
    HMODULE module;
    DWORD(*getVersionInfo)(DWORD*);
    DWORD(*getPowerkeepInfo)(DWORD*);
    DWORD(*getPowerkeepControl)(DWORD*);
    DWORD(*setPowerkeepControl)(DWORD);
};

// True with the library loaded and its four entry points bound.
bool BareLoad(BareDriver* driver);
void BareFree(BareDriver* driver);

// Loads, checks the version, reads the capability word and frees again.
bool BareProbe(DWORD* info);

// Loads, checks the version, reads the capability word and the control word,
// as the product reads the setting before it reads or changes it; leaves the
// library loaded for the caller to free.
bool BareReadControl(BareDriver* driver, DWORD* control);
