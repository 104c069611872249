// A window station that nobody sees, with one desktop: where services and
// deployment tools start the programs they run. A program started there
// (STARTUPINFO.lpDesktop) finds its station without WSF_VISIBLE, and the
// windows it creates can still be listed.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace pktest {

class InvisibleDesktop {
public:
    // A station named after tag and this process, and its desktop "Default".
    explicit InvisibleDesktop(const wchar_t* tag = L"pkunseen");
    ~InvisibleDesktop();
    InvisibleDesktop(const InvisibleDesktop&) = delete;
    InvisibleDesktop& operator=(const InvisibleDesktop&) = delete;

    bool IsReady() const { return station_ && desktop_; }
    // "station\Default", for STARTUPINFO.lpDesktop.
    const std::wstring& Name() const { return name_; }
    // The classes of the top-level windows of a process on the desktop,
    // shown or not.
    std::vector<std::wstring> WindowsOf(DWORD pid) const;

private:
    HWINSTA station_ = nullptr;
    HDESK desktop_ = nullptr;
    std::wstring name_;
};

}  // namespace pktest
