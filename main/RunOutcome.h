// How a run ends and what it tells about it. An attended run shows its
// start-up failures in message boxes, as it always has, and exits with 0 on
// every path: people and scripts rely on both. An unattended run, which
// nobody sees, writes each message as an event in the Application log
// instead, and exits with a code a deployment tool can act on: a Windows
// error code whose system message describes the outcome (docs/deploying.md
// carries the same table).
#pragma once
#include <windows.h>

enum class Outcome {
    kDone,             // the setting asked for is in force (also in preview mode)
    kAlreadyRunning,   // another instance holds the guard; nothing changed
    kNeedsUser,        // no action switch: the dialog needs a signed-in user
    kRightsMissing,    // the rights check failed
    kDriverUnusable,   // no library, it does not load, lacks an entry point or fails its version query
    kDriverTooOld,     // interface version below the one needed
    kNotSupported,     // the capability query failed
    kChangeRefused,    // SetChargeMode failed
    kNoBatteryChoice,  // "/b" where the layout offers two choices only
    kNoMemory,         // out of memory: told where the text manager exists
    kBlocked,          // the guard's mutex is held by an untrusted owner or denies this process
    kReadRefused,      // "/q": GetChargeMode failed
    kNotWritten,       // "/q": the line could not be written to the standard output
};

// Whether nobody can answer a window in this run; RunPowerkeep decides it
// first thing (Unattended.h).
extern bool g_unattendedRun;

// Tells what the outcome's catalogue message says: unattended, as an event;
// attended, in a box without owner where the start-up has always shown one,
// and also as an event when a change failed. A box needs g_pTextMgr; an event
// without it (memory ran out first) carries its key as its text. An event
// carries detail, if any, as a third string.
// Returns the outcome.
Outcome TellOutcome(Outcome outcome, LPCWSTR detail = nullptr);

// The run's exit code: the outcome's code when unattended, 0 when attended.
int ExitCodeOf(Outcome outcome);
