/*
 * Binds the hooks to the platform calls, in the struct's member order.
 */
#include "StartupHooks.h"

StartupHooks g_startupHooks = {CreateMutexExW, Sleep, GetVersionExW, AdjustTokenPrivileges,
                               ProcessIdToSessionId};
