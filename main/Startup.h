#pragma once
#include <windows.h>

// The name of the single-instance mutex.
extern const wchar_t kInstanceMutexName[];

// The whole run of the program for the command-line tail (the command line
// less the program's name and the blanks after it). Returns 0 on every path
// of an attended run, the code of its outcome in an unattended one
// (RunOutcome.h).
int RunPowerkeep(HINSTANCE instance, LPCWSTR tail);
