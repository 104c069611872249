/*
 * Finds the driver library through two registry values, loads it and binds its entry points by
 * name. BareProbe completes a whole round and frees the library, while BareReadControl goes on to
 * the control word and leaves the library to its caller. BareLoad clears the struct first, so
 * BareFree can follow a load that failed at any step.
 */
#include "BareDriver.h"

#include <cwchar>

namespace {
template <typename Fn>
void Bind(HMODULE module, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace

bool BareLoad(BareDriver* driver) {
    *driver = BareDriver();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Norvale\\NVD07C1", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    WCHAR path[MAX_PATH] = L"";
    WCHAR name[MAX_PATH] = L"";
    // One character is held back so that the zeroed last element ends the string even when the
    // stored value has no terminator.
    DWORD pathBytes = sizeof(path) - sizeof(WCHAR);
    DWORD nameBytes = sizeof(name) - sizeof(WCHAR);
    RegQueryValueExW(key, L"InstPath", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &pathBytes);
    RegQueryValueExW(key, L"DllName", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &nameBytes);
    RegCloseKey(key);
    // The two parts are joined without a separator, so InstPath must end in a backslash. Together
    // they may have 259 characters, leaving one place for the terminator.
    if (wcslen(path) + wcslen(name) >= ARRAYSIZE(path)) return false;
    wcscat(path, name);
    driver->module = LoadLibraryW(path);
    if (!driver->module) return false;
    Bind(driver->module, "GetVersionInfo", &driver->getVersionInfo);
    Bind(driver->module, "GetPowerkeepInfo", &driver->getPowerkeepInfo);
    Bind(driver->module, "GetPowerkeepControl", &driver->getPowerkeepControl);
    Bind(driver->module, "SetPowerkeepControl", &driver->setPowerkeepControl);
    // A missing entry point gives false with the module still loaded; the caller must call
    // BareFree.
    return driver->getVersionInfo && driver->getPowerkeepInfo && driver->getPowerkeepControl &&
           driver->setPowerkeepControl;
}

void BareFree(BareDriver* driver) {
    if (driver->module) FreeLibrary(driver->module);
    driver->module = nullptr;
}

bool BareProbe(DWORD* info) {
    BareDriver driver;
    DWORD version = 0;
    bool ok = BareLoad(&driver) && driver.getVersionInfo(&version) == 0 && version >= 0x311 &&
              driver.getPowerkeepInfo(info) == 0;
    BareFree(&driver);
    return ok;
}

bool BareReadControl(BareDriver* driver, DWORD* control) {
    DWORD version = 0;
    DWORD info = 0;
    return BareLoad(driver) && driver->getVersionInfo(&version) == 0 && version >= 0x311 &&
           driver->getPowerkeepInfo(&info) == 0 && driver->getPowerkeepControl(control) == 0;
}
