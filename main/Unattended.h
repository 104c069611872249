#pragma once

// Whether nobody can answer a window in this run: the process's window
// station is not visible, or the process runs in session 0, where services
// and deployment tools running as SYSTEM start it. A box there would wait
// for ever.
bool IsUnattendedRun();

// Ends a run whose memory ran out (the terminate handler's choice: nothing
// but memory exhaustion throws in this program): unattended with
// ERROR_NOT_ENOUGH_MEMORY and an error event (RunOutcome.h);
// attended with 0, as every attended run ends. Never abort() and its
// "Runtime Error" box.
[[noreturn]] void EndOutOfMemory();
