// layout_probe DIR: starts itself again as a child and waits for it; the child
// writes DIR\ready and waits for DIR\done, so that check-layout.sh sees a test
// program and a program it started alive at once. Every wait is bounded.
#include <windows.h>
#include <stdio.h>

static bool Exists(const char* dir, const char* name)
{
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "%s\\%s", dir, name);
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

static int RunChild(const char* dir)
{
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "%s\\ready", dir);
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return 2;
    CloseHandle(f);
    for (int i = 0; i < 600; ++i) {
        if (Exists(dir, "done"))
            return 0;
        Sleep(100);
    }
    return 3;
}

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[2], "child") == 0)
        return RunChild(argv[1]);
    if (argc != 2)
        return 2;
    char self[MAX_PATH], line[2 * MAX_PATH + 16];
    if (!GetModuleFileNameA(nullptr, self, sizeof(self)))
        return 2;
    snprintf(line, sizeof(line), "\"%s\" \"%s\" child", self, argv[1]);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(self, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 4;
    DWORD code = 5;
    if (WaitForSingleObject(pi.hProcess, 90000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 5);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}
