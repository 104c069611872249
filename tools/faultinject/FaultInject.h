// Fault injection by import address table: calls that a loaded module makes
// to the platform functions of FaultTable.h go through counting hooks, which
// record each call in order and fail the armed ones as Windows fails them
// (the documented failure value, and the last-error code where the function
// sets one). Calls of functions not in the table, and calls the module makes
// through GetProcAddress, are not seen.
//
// In process (both build trees):
//   FaultHookModule(module);            // once the module is loaded
//   FaultArm("CreateFileW", 2, ERROR_ACCESS_DENIED);  // its 2nd call fails
//   ... call the module ...
//   for (size_t i = 0; i < FaultCallCount(); ++i) FaultCallAt(i) ...
//   FaultReset();                       // counts, record and arms back to none
//
// Counting and recording are safe from any thread of the process.
#pragma once
#include <windows.h>

#include <cstddef>

// One call seen by a hook.
struct FaultCall {
    const char* function;  // the imported function's name, e.g. "CreateFileW"
    unsigned occurrence;   // 1 for its first call since FaultReset, 2 for the next ...
    bool failed;           // an armed fault made it fail
    const wchar_t* path;   // the path or name it was handed (A functions' converted), "" when none
};

// Hooks every import of `module` that the table names; returns how many
// import slots now go through a hook. A module hooked twice stays hooked once.
int FaultHookModule(HMODULE module);

// Puts the module's original import slots back.
void FaultUnhookModule(HMODULE module);

// The `occurrence`th call of `function` (counted from the last FaultReset)
// fails with `error`, and so do the `times - 1` calls after it (times 0: every
// call from then on). Returns false for a function the table does not hold or
// when all arm slots are taken (FaultMaxArms).
const int FaultMaxArms = 8;
bool FaultArm(const char* function, unsigned occurrence, DWORD error, unsigned times = 1);

// Whether the table holds `function`.
bool FaultKnows(const char* function);

// The calls recorded since the last FaultReset, oldest first. Beyond
// FaultMaxCalls calls are still counted and failed as armed but not recorded;
// FaultCallsLost tells how many.
const size_t FaultMaxCalls = 4096;
size_t FaultCallCount();
FaultCall FaultCallAt(size_t index);
size_t FaultCallsLost();

// Every recorded call is also written at once, as a UTF-8 line
// "function<TAB>occurrence<TAB>failed 0|1<TAB>path" with CR LF, to `file`
// (none: INVALID_HANDLE_VALUE or nullptr), so that a process that crashes or
// hangs leaves its calls so far.
void FaultLogTo(HANDLE file);

// Counts, record and arms back to none; hooks stay.
void FaultReset();

// Reads a plan "function:occurrence:error[:times]" (several separated by
// ';' or ','), as the launcher hands it over, and arms each. Returns false,
// arming nothing more, at the first entry it cannot read or arm.
bool FaultArmPlan(const char* plan);
