/*
 * Pairs a blocking call on the calling thread with a second thread that polls this process's
 * windows about every 20 ms and answers each one. The two share the flag returned, set once call
 * comes back, and the join after it means everything the answers stored can be read without a
 * lock. Past the deadline the polling thread stops answering and closes windows instead.
 */
#include "UserThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "TestHang.h"
#include "UiProbe.h"

namespace pktest {

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

void RunWithUser(const std::function<void()>& call, const std::function<void(HWND)>& answer,
                 DWORD deadlineMs) {
    std::atomic<bool> returned(false);
    std::thread user([&] {
        const DWORD self = GetCurrentProcessId();
        const DWORD start = GetTickCount();
        std::set<HWND> answered;
        bool late = false;
        while (!returned) {
            // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to
            // zero between the two readings.
            const DWORD waited = GetTickCount() - start;
            if (!late && waited > deadlineMs) {
                late = true;
                ADD_FAILURE() << "the call under test did not return within " << deadlineMs
                              << " ms; closing its windows";
            }
            const std::vector<HWND> open = TopLevelWindows(self);
            if (late && waited > 2 * deadlineMs) {
                // Closing did not help: the call waits for something else.
                std::string titles;
                for (HWND w : open) titles += " \"" + Narrow(TextOf(w)) + "\"";
                EndHungTest("the call under test did not return within " + std::to_string(deadlineMs) +
                            " ms, nor within as long again of closing its windows (" +
                            std::to_string(open.size()) + " open:" + titles +
                            "); it is blocked outside a dialog");
            }
            for (HWND w : open) {
                // Once late, the set of answered windows is ignored: every open window gets the
                // close command again each round, including those already answered.
                if (late) {
                    // IDCANCEL ends the dialogs and the OK-only boxes alike.
                    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
                } else if (answered.insert(w).second) {
                    answer(w);
                }
            }
            // Windows that have closed are forgotten, so a later window that is given the same
            // handle value is answered too.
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
    // The box is read before the click, because pressing OK destroys it.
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
