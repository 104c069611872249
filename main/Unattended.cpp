#include "Unattended.h"

#include <windows.h>

#include <cstdlib>

#include "RunOutcome.h"
#include "StartupHooks.h"
#include "TextMgr.h"

bool IsUnattendedRun() {
    USEROBJECTFLAGS flags = {};
    DWORD needed = 0;
    // A station that cannot say whether it is visible counts as one nobody
    // sees: a box there could wait for ever.
    if (!GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof(flags), &needed) ||
        !(flags.dwFlags & WSF_VISIBLE))
        return true;
    DWORD session = 0;
    return g_startupHooks.processIdToSessionId(GetCurrentProcessId(), &session) && session == 0;
}

void EndOutOfMemory() {
    TellOutcome(Outcome::kNoMemory);
    _exit(ExitCodeOf(Outcome::kNoMemory));
}
