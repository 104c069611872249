#pragma once

// Whether nobody can answer a window in this run: the process's window
// station is not visible, or the process runs in session 0, where services
// and deployment tools running as SYSTEM start it. A box there would wait
// for ever.
bool IsUnattendedRun();
