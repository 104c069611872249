// A line in the installer's log (INSTALLMESSAGE_INFO), printf-style as far
// as wsprintf goes: %s, %d, %lu.
#pragma once
#include <windows.h>
#include <msi.h>

void LogInfo(MSIHANDLE install, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
