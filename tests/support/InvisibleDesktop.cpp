/*
 * Creates a window station with one desktop, holds both handles until the object goes, and lists a
 * process's windows there through an enumeration callback. A step that fails leaves its handle
 * null, which IsReady shows.
 */
#include "InvisibleDesktop.h"

namespace pktest {

InvisibleDesktop::InvisibleDesktop(const wchar_t* tag) {
    std::wstring station = tag + std::to_wstring(GetCurrentProcessId());
    station_ = CreateWindowStationW(station.c_str(), 0, GENERIC_ALL, nullptr);
    if (!station_) return;
    // A desktop is created in the calling process's station.
    HWINSTA own = GetProcessWindowStation();
    // The switch affects the whole process, so it lasts just for CreateDesktopW and is undone even
    // when that call fails.
    if (SetProcessWindowStation(station_)) {
        desktop_ = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        SetProcessWindowStation(own);
    }
    name_ = station + L"\\Default";
}

InvisibleDesktop::~InvisibleDesktop() {
    if (desktop_) CloseDesktop(desktop_);
    if (station_) CloseWindowStation(station_);
}

namespace {

struct Search {
    DWORD pid;
    std::vector<std::wstring> classes;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid) {
        wchar_t cls[256] = L"";
        GetClassNameW(hwnd, cls, ARRAYSIZE(cls));
        search->classes.push_back(cls);
    }
    // TRUE keeps the enumeration going; FALSE would stop it at the first window.
    return TRUE;
}

}  // namespace

std::vector<std::wstring> InvisibleDesktop::WindowsOf(DWORD pid) const {
    Search search = {pid, {}};
    if (desktop_) EnumDesktopWindows(desktop_, Collect, reinterpret_cast<LPARAM>(&search));
    return search.classes;
}

}  // namespace pktest
