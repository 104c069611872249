#include "Unattended.h"

#include <windows.h>

#include "StartupHooks.h"

bool IsUnattendedRun() {
    USEROBJECTFLAGS flags = {};
    DWORD needed = 0;
    if (GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof(flags), &needed) &&
        !(flags.dwFlags & WSF_VISIBLE))
        return true;
    DWORD session = 0;
    return g_startupHooks.processIdToSessionId(GetCurrentProcessId(), &session) && session == 0;
}
