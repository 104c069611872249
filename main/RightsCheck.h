#pragma once
#include <windows.h>

// Major version of the platform; 0 when the query fails.
DWORD PlatformMajorVersion();

// Whether the process may enable the security privilege, i.e. runs with
// administrative rights. On failure it tells the "rights missing" message
// (RunOutcome.h).
bool CheckAdminRights();
