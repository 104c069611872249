// The injector inside a program started by FaultStartWithAgent: hooks the
// program's own imports before its entry point runs, arms the plan of
// PK_FAULT_PLAN and appends every call it sees to the file PK_FAULT_LOG.
#include <windows.h>

#include "FaultInject.h"
#include "FaultStart.h"

namespace {

void Install() {
    wchar_t logPath[MAX_PATH];
    if (GetEnvironmentVariableW(L"PK_FAULT_LOG", logPath, MAX_PATH) - 1 < MAX_PATH - 1) {
        HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        FaultLogTo(log);
    }
    char plan[1024];
    DWORD n = GetEnvironmentVariableA("PK_FAULT_PLAN", plan, sizeof(plan));
    FaultHookModule(GetModuleHandleW(nullptr));
    // A plan the agent cannot arm ends the program before it does anything,
    // with a code no run of it gives.
    if (n && (n >= sizeof(plan) || !FaultArmPlan(plan))) ExitProcess(kFaultPlanRefused);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) Install();
    return TRUE;
}
