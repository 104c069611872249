// Starting a program with the fault injector's agent inside it: the program
// is started suspended by the caller, the agent DLL is loaded into it by a
// thread of its own, and only then does the program's first thread run. The
// agent reads its plan and log file from the program's environment
// (PK_FAULT_PLAN, PK_FAULT_LOG; see FaultAgent.cpp).
#pragma once
#include <windows.h>

// The agent's exit code for a plan it cannot arm.
const DWORD kFaultPlanRefused = 0xFA17;

// Loads agentPath into the suspended process pi.hProcess and resumes
// pi.hThread. False, with the process ended, when the agent did not load.
bool FaultLoadAgentAndResume(const PROCESS_INFORMATION& pi, const wchar_t* agentPath);
