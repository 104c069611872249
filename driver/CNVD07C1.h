// Finds, loads and binds the platform's charging driver library. An instance
// lives on the stack of one operation; the library is freed by Free() or the
// destructor and never kept between operations.
#pragma once
#include <windows.h>

// The driver's entry points; each returns status 0 on success.
typedef DWORD (*PFN_GetVersionInfo)(DWORD* version);
typedef DWORD (*PFN_GetPowerkeepInfo)(DWORD* info);
typedef DWORD (*PFN_GetPowerkeepControl)(DWORD* control);
typedef DWORD (*PFN_SetPowerkeepControl)(DWORD control);

// Interface versions below this one are refused.
const DWORD kMinDriverVersion = 0x311;
// Capability bit: the platform tells mains power and battery apart.
const DWORD kInfoTellsPowerSources = 0x02;

class CNVD07C1 {
public:
    CNVD07C1();
    virtual ~CNVD07C1();
    CNVD07C1(const CNVD07C1&) = delete;
    CNVD07C1& operator=(const CNVD07C1&) = delete;

    // True when the path field holds the library's full path, read from the
    // driver package's registry values; on failure the field stays empty.
    virtual BOOL GetDllPath();
    // True when the library is loaded and all four entry points are resolved.
    // On failure a library that did load stays loaded until Free().
    BOOL Load();
    // Releases the library, if loaded, and empties the path.
    void Free();

protected:
    HMODULE m_hModule;
    WCHAR m_szPath[MAX_PATH];

public:
    // Resolved by Load(); meaningful only while the library is loaded.
    PFN_GetVersionInfo m_pfnGetVersionInfo;
    PFN_GetPowerkeepInfo m_pfnGetPowerkeepInfo;
    PFN_GetPowerkeepControl m_pfnGetPowerkeepControl;
    PFN_SetPowerkeepControl m_pfnSetPowerkeepControl;
};
