// A user on a thread of its own, for calls that open modal windows on the
// test's thread: it answers every dialog-class window of this process that
// appears until the call has returned, so a late window never blocks the test.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace pktest {

// How long the user waits for the call to return before giving up.
const DWORD kUserDeadlineMs = 30000;

// What the user saw of one message box.
struct SeenBox {
    std::wstring title;
    std::wstring text;
    HWND owner;
};

// Runs call on this thread while the user answers each new window with
// answer (on the user's thread). At the deadline the user records a failure
// and closes whatever is open, as often as needed, until the call returns;
// when it still has not returned after as long again, the call waits for
// something other than a window, and the user ends the test program saying
// so (TestHang.h).
void RunWithUser(const std::function<void()>& call, const std::function<void(HWND)>& answer,
                 DWORD deadlineMs = kUserDeadlineMs);

// The common case: every window is a message box, read and closed with OK.
// The boxes in the order they appeared; none when the call showed none.
std::vector<SeenBox> PressOkOnEveryBox(const std::function<void()>& call,
                                       DWORD deadlineMs = kUserDeadlineMs);

// Reads a message box and presses its OK button.
SeenBox ReadAndPressOk(HWND box);

}  // namespace pktest
