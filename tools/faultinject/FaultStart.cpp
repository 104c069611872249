/*
 * Puts the agent's path into the suspended process, has a remote thread there run LoadLibraryW on
 * it, and resumes the first thread only once that load has returned a module.
 */
#include "FaultStart.h"

#include <cwchar>

// Both handles in pi stay open and remain the caller's to close, whatever the result. The first
// thread must still be suspended on entry, otherwise the program could make calls before the agent
// is in place.
bool FaultLoadAgentAndResume(const PROCESS_INFORMATION& pi, const wchar_t* agentPath) {
    // The terminating null is copied too, because LoadLibraryW in the other process reads up to
    // it: a path of 10 characters takes 22 bytes.
    SIZE_T size = (std::wcslen(agentPath) + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(pi.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    bool loaded = false;
    if (remote && WriteProcessMemory(pi.hProcess, remote, agentPath, size, nullptr)) {
        // kernel32 lies at the same address in every process of the prefix.
        auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        // LoadLibraryW takes one pointer and returns one value, so it can serve as the thread
        // routine: remote is its argument and its result becomes the thread's exit code.
        HANDLE thread = CreateRemoteThread(pi.hProcess, nullptr, 0, load, remote, 0, nullptr);
        DWORD module = 0;
        // The agent's DllMain runs inside this thread, so a finished wait means it has returned.
        // The exit code is read only after the wait succeeds, since a running thread would report
        // STILL_ACTIVE, which is not zero. On x64 it holds just the low 32 bits of the module
        // handle, so it is compared with zero and not used as a handle.
        if (thread && WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0 && GetExitCodeThread(thread, &module))
            loaded = module != 0;
        if (thread) CloseHandle(thread);
    }
    if (!loaded) {
        // Every way of not loading ends here: no remote memory, a failed write, no thread, a wait
        // over 30 seconds or a zero module. The program's own first thread has not run yet.
        TerminateProcess(pi.hProcess, kFaultPlanRefused);
        return false;
    }
    // ResumeThread returns the previous suspend count, 1 for a process started suspended, and -1
    // as a DWORD when it fails.
    return ResumeThread(pi.hThread) != static_cast<DWORD>(-1);
}
