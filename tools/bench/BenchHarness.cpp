// bench_harness MODE PAIRS "COMMAND A" "COMMAND B": starts A and B in turn
// (A B A B ..., after one unmeasured start of each) with CreateProcess in the
// current folder and times each start with QueryPerformanceCounter:
//   dialog  until a visible dialog of the process holding control 1005 (the
//           Change button) shows; it is then closed with IDCANCEL;
//   exit    until the process has ended, with exit code 0;
//   line    as exit, with a pipe as the process's standard output, which
//           must then hold one line: the mode read, "0", "1" or "2", CR LF.
// Prints the median and the fastest time of each side and the ratio of the
// medians, A over B, as a table row; exit code 1 when a start misbehaved.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "UiProbe.h"

namespace {

const DWORD kTimeoutMs = 30000;
const int kChangeButton = 1005;

LARGE_INTEGER g_frequency;

double Ms(LONGLONG ticks) { return 1000.0 * static_cast<double>(ticks) / static_cast<double>(g_frequency.QuadPart); }

// One timed start; milliseconds, or a negative value when it went wrong.
double TimeOne(const std::wstring& command, bool untilDialog, bool readLine) {
    std::wstring line = command;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    HANDLE pipeRead = nullptr;
    if (readLine) {
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        if (!CreatePipe(&pipeRead, &si.hStdOutput, &inherit, 0)) return -1;
        si.dwFlags = STARTF_USESTDHANDLES;
    }
    PROCESS_INFORMATION pi = {};
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, readLine, 0, nullptr, nullptr, &si, &pi);
    if (readLine) CloseHandle(si.hStdOutput);
    if (!started) {
        fwprintf(stderr, L"cannot start %ls (error %lu)\n", command.c_str(), GetLastError());
        if (pipeRead) CloseHandle(pipeRead);
        return -1;
    }
    double ms = -1;
    if (untilDialog) {
        HWND dialog = nullptr;
        for (;;) {
            std::vector<HWND> dialogs = pktest::TopLevelWindows(pi.dwProcessId);
            QueryPerformanceCounter(&end);
            if (!dialogs.empty()) dialog = dialogs.front();
            if (dialog || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
            if (Ms(end.QuadPart - start.QuadPart) > kTimeoutMs) break;
            Sleep(1);
        }
        if (dialog && GetDlgItem(dialog, kChangeButton)) {
            ms = Ms(end.QuadPart - start.QuadPart);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } else {
            fwprintf(stderr, L"%ls: %ls\n", command.c_str(),
                     dialog ? L"a window other than the settings dialog" : L"no dialog");
        }
    } else {
        if (WaitForSingleObject(pi.hProcess, kTimeoutMs) == WAIT_OBJECT_0) {
            QueryPerformanceCounter(&end);
            DWORD code = 1;
            GetExitCodeProcess(pi.hProcess, &code);
            if (code == 0) ms = Ms(end.QuadPart - start.QuadPart);
            else fwprintf(stderr, L"%ls: exit code %lu\n", command.c_str(), code);
        } else {
            fwprintf(stderr, L"%ls: does not end\n", command.c_str());
        }
    }
    // The next start must not meet this process any more.
    if (WaitForSingleObject(pi.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, kTimeoutMs);
        ms = -1;
    }
    if (readLine) {
        char got[8] = {};
        DWORD n = 0;
        ReadFile(pipeRead, got, sizeof(got) - 1, &n, nullptr);
        CloseHandle(pipeRead);
        if (n != 3 || got[0] < '0' || got[0] > '2' || got[1] != '\r' || got[2] != '\n') {
            fwprintf(stderr, L"%ls: no mode line\n", command.c_str());
            ms = -1;
        }
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        fwprintf(stderr, L"usage: bench_harness dialog|exit|line PAIRS \"COMMAND A\" \"COMMAND B\"\n");
        return 2;
    }
    const bool untilDialog = wcscmp(argv[1], L"dialog") == 0;
    const bool readLine = wcscmp(argv[1], L"line") == 0;
    const int pairs = _wtoi(argv[2]);
    const std::wstring a = argv[3];
    const std::wstring b = argv[4];
    QueryPerformanceFrequency(&g_frequency);

    if (TimeOne(a, untilDialog, readLine) < 0 || TimeOne(b, untilDialog, readLine) < 0) return 1;
    std::vector<double> timesA, timesB;
    for (int i = 0; i < pairs; ++i) {
        double ta = TimeOne(a, untilDialog, readLine);
        double tb = TimeOne(b, untilDialog, readLine);
        if (ta < 0 || tb < 0) return 1;
        timesA.push_back(ta);
        timesB.push_back(tb);
    }
    double medianA = Median(timesA);
    double medianB = Median(timesB);
    wprintf(L"| %ls | %.1f ms (fastest %.1f) | %.1f ms (fastest %.1f) | %.2f |\n",
            untilDialog ? L"start to dialog visible"
            : readLine  ? L"\"/q\", start to exit with the line read"
                        : L"silent switch, start to exit",
            medianA,
            *std::min_element(timesA.begin(), timesA.end()), medianB,
            *std::min_element(timesB.begin(), timesB.end()), medianA / medianB);
    return 0;
}
