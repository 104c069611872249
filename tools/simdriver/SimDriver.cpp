// A stand-in for the platform's charging driver library, built from its call
// interface: four exported entry points that return status 0 on success.
//
// Its state lives in simdriver.ini beside the DLL, section [Driver]:
//   Version=0x311        interface version GetVersionInfo reports
//   Info=0x2             capability word (bit 0x2: tells power sources apart)
//   Control=0x305        control word; the low byte is the mode code
//   Fail=Name,Name       entry points that fail without doing anything
//   FailStatus=1         the status they fail with
//   SkipVersionWrite=1   GetVersionInfo succeeds without writing the version
//   Garbage=1            every out-parameter gets 0xDEADBEEF, status 0
//   RefuseLoad=1         the DLL does not load: its initialization fails,
//                        after logging the loading process's error mode
// Every load, unload, call and written control word is appended to
// simdriver.log beside the DLL, one line each.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

WCHAR g_dir[MAX_PATH];  // folder of this DLL, with a trailing backslash

void PathBeside(LPWSTR out, LPCWSTR name) {
    swprintf(out, MAX_PATH, L"%ls%ls", g_dir, name);
}

void Log(const char* line) {
    WCHAR path[MAX_PATH];
    PathBeside(path, L"simdriver.log");
    HANDLE h = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
    WriteFile(h, "\r\n", 2, &written, nullptr);
    CloseHandle(h);
}

void ReadSetting(LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD cch) {
    WCHAR ini[MAX_PATH];
    PathBeside(ini, L"simdriver.ini");
    GetPrivateProfileStringW(L"Driver", key, def, out, cch, ini);
}

DWORD ReadNumber(LPCWSTR key, DWORD def) {
    WCHAR buf[64];
    ReadSetting(key, L"", buf, ARRAYSIZE(buf));
    return buf[0] ? static_cast<DWORD>(wcstoul(buf, nullptr, 0)) : def;
}

// True when the entry point is listed in Fail=.
bool Fails(LPCWSTR name) {
    WCHAR list[512];
    ReadSetting(L"Fail", L"", list, ARRAYSIZE(list));
    size_t n = wcslen(name);
    for (LPCWSTR p = list; (p = wcsstr(p, name)) != nullptr; p += n) {
        bool startOk = p == list || p[-1] == L',' || p[-1] == L' ';
        bool endOk = p[n] == L'\0' || p[n] == L',' || p[n] == L' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// Logs the call; true when it is set to fail.
bool Enter(LPCWSTR name, const char* logName) {
    bool fail = Fails(name);
    char line[128];
    snprintf(line, sizeof(line), "%s%s", logName, fail ? " fail" : "");
    Log(line);
    return fail;
}

bool Garbage() { return ReadNumber(L"Garbage", 0) != 0; }

DWORD FailStatus() { return ReadNumber(L"FailStatus", 1); }

}  // namespace

extern "C" {

#ifndef SIMDRIVER_OMIT_GetVersionInfo
__declspec(dllexport) DWORD GetVersionInfo(DWORD* version) {
    if (Enter(L"GetVersionInfo", "GetVersionInfo")) return FailStatus();
    if (Garbage()) *version = 0xDEADBEEF;
    else if (!ReadNumber(L"SkipVersionWrite", 0)) *version = ReadNumber(L"Version", 0x311);
    return 0;
}
#endif

#ifndef SIMDRIVER_OMIT_GetPowerkeepInfo
__declspec(dllexport) DWORD GetPowerkeepInfo(DWORD* info) {
    if (Enter(L"GetPowerkeepInfo", "GetPowerkeepInfo")) return FailStatus();
    *info = Garbage() ? 0xDEADBEEF : ReadNumber(L"Info", 0x2);
    return 0;
}
#endif

#ifndef SIMDRIVER_OMIT_GetPowerkeepControl
__declspec(dllexport) DWORD GetPowerkeepControl(DWORD* control) {
    if (Enter(L"GetPowerkeepControl", "GetPowerkeepControl")) return FailStatus();
    *control = Garbage() ? 0xDEADBEEF : ReadNumber(L"Control", 0x305);
    return 0;
}
#endif

#ifndef SIMDRIVER_OMIT_SetPowerkeepControl
__declspec(dllexport) DWORD SetPowerkeepControl(DWORD control) {
    char line[64];
    bool fail = Fails(L"SetPowerkeepControl");
    snprintf(line, sizeof(line), "SetPowerkeepControl 0x%08lx%s", static_cast<unsigned long>(control),
             fail ? " fail" : "");
    Log(line);
    if (fail) return FailStatus();
    WCHAR ini[MAX_PATH];
    WCHAR value[32];
    PathBeside(ini, L"simdriver.ini");
    swprintf(value, ARRAYSIZE(value), L"0x%08lx", static_cast<unsigned long>(control));
    WritePrivateProfileStringW(L"Driver", L"Control", value, ini);
    return 0;
}
#endif

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DWORD n = GetModuleFileNameW(instance, g_dir, ARRAYSIZE(g_dir));
        while (n > 0 && g_dir[n - 1] != L'\\') --n;
        g_dir[n] = L'\0';
        if (ReadNumber(L"RefuseLoad", 0)) {
            char line[64];
            snprintf(line, sizeof(line), "load refused, error mode 0x%04x", GetErrorMode());
            Log(line);
            return FALSE;
        }
        Log("load");
    } else if (reason == DLL_PROCESS_DETACH) {
        Log("unload");
    }
    return TRUE;
}
