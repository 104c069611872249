/*
 * Reads the library's folder and file name from the registry, joins them, loads the file and looks
 * up its four entry points. Load calls GetDllPath only while the path is empty, so a path once
 * found is reused until Free clears it. The entry points may be called only after Load has
 * returned TRUE and before Free.
 */
#include "CNVD07C1.h"

#include "CcRegistry.h"
#include "CcString.h"
#include "PathJoinW.h"

namespace {
const wchar_t kDriverKey[] = L"SOFTWARE\\Norvale\\NVD07C1";

template <typename Fn>
Fn Resolve(HMODULE module, const char* name) {
    // A missing export stays null through both casts, which is what Load tests for.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace

CNVD07C1::CNVD07C1()
    : m_hModule(nullptr),
      m_pfnGetVersionInfo(nullptr),
      m_pfnGetPowerkeepInfo(nullptr),
      m_pfnGetPowerkeepControl(nullptr),
      m_pfnSetPowerkeepControl(nullptr) {
    m_szPath[0] = L'\0';
}

CNVD07C1::~CNVD07C1() { Free(); }

BOOL CNVD07C1::GetDllPath() {
    m_szPath[0] = L'\0';
    CcRegistry reg;
    if (!reg.Open(HKEY_LOCAL_MACHINE, kDriverKey)) return FALSE;
    CcStringPath path(reg.QueryString(L"InstPath"));
    // An empty folder gets no backslash, so the name alone does not turn into a path from the
    // drive's root.
    path.AddBackslash();
    CcString name = reg.QueryString(L"DllName");
    if (!name.IsEmpty()) path.Append(name);
    reg.Close();

    if (path.IsEmpty()) return FALSE;
    // A path of more than 259 characters does not fit; JoinPath then leaves the field empty, and
    // Load fails.
    return JoinPath(m_szPath, {path.Text()}) ? TRUE : FALSE;
}

BOOL CNVD07C1::Load() {
    if (m_hModule) return TRUE;
    if (m_szPath[0] == L'\0' && !GetDllPath()) return FALSE;

    // The check resolves a relative path against the current folder, while
    // LoadLibraryW would walk the DLL search order: both take the absolute path.
    WCHAR full[MAX_PATH];
    DWORD length = GetFullPathNameW(m_szPath, ARRAYSIZE(full), full, nullptr);
    // When the buffer is too small, the call returns the size it needs, terminator included, so a
    // result of 260 or more means nothing usable was written.
    if (length == 0 || length >= ARRAYSIZE(full)) return FALSE;
    DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || attributes == 0) return FALSE;
    m_hModule = LoadLibraryW(full);
    if (!m_hModule) return FALSE;

    // All four are looked up before any is tested.
    m_pfnGetVersionInfo = Resolve<PFN_GetVersionInfo>(m_hModule, "GetVersionInfo");
    m_pfnGetPowerkeepInfo = Resolve<PFN_GetPowerkeepInfo>(m_hModule, "GetPowerkeepInfo");
    m_pfnGetPowerkeepControl = Resolve<PFN_GetPowerkeepControl>(m_hModule, "GetPowerkeepControl");
    m_pfnSetPowerkeepControl = Resolve<PFN_SetPowerkeepControl>(m_hModule, "SetPowerkeepControl");
    return m_pfnGetVersionInfo && m_pfnGetPowerkeepInfo && m_pfnGetPowerkeepControl &&
           m_pfnSetPowerkeepControl;
}

void CNVD07C1::Free() {
    if (m_hModule) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
    m_szPath[0] = L'\0';
}
