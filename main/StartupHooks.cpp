#include "StartupHooks.h"

StartupHooks g_startupHooks = {CreateMutexW, Sleep, GetVersionExW, AdjustTokenPrivileges,
                               ProcessIdToSessionId};
