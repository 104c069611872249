#include "UserThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "UiProbe.h"

namespace pktest {

void RunWithUser(const std::function<void()>& call, const std::function<void(HWND)>& answer,
                 DWORD deadlineMs) {
    std::atomic<bool> returned(false);
    std::thread user([&] {
        const DWORD self = GetCurrentProcessId();
        const DWORD start = GetTickCount();
        std::set<HWND> answered;
        bool late = false;
        while (!returned) {
            if (!late && GetTickCount() - start > deadlineMs) {
                late = true;
                ADD_FAILURE() << "the call under test did not return within " << deadlineMs
                              << " ms; closing its windows";
            }
            for (HWND w : TopLevelWindows(self)) {
                if (late) {
                    // IDCANCEL ends the dialogs and the OK-only boxes alike.
                    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
                } else if (answered.insert(w).second) {
                    answer(w);
                }
            }
            for (auto it = answered.begin(); it != answered.end();)
                it = IsWindow(*it) ? std::next(it) : answered.erase(it);
            Sleep(20);
        }
    });
    call();
    returned = true;
    user.join();
}

SeenBox ReadAndPressOk(HWND box) {
    SeenBox seen{TextOf(box), MessageBoxText(box), GetWindow(box, GW_OWNER)};
    Click(box, IDOK);
    return seen;
}

std::vector<SeenBox> PressOkOnEveryBox(const std::function<void()>& call, DWORD deadlineMs) {
    std::vector<SeenBox> seen;
    RunWithUser(call, [&seen](HWND box) { seen.push_back(ReadAndPressOk(box)); }, deadlineMs);
    return seen;
}

}  // namespace pktest
