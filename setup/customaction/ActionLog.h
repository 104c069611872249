// A line in the installer's log (INSTALLMESSAGE_INFO), printf-style.
#pragma once
#include <windows.h>
#include <msi.h>

void LogInfo(MSIHANDLE install, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
