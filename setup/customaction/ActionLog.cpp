#include "ActionLog.h"

#include <msiquery.h>

#include <cstdarg>
#include <cstring>
#include <cstdio>

void LogInfo(MSIHANDLE install, const char* format, ...) {
    char text[1024] = "Powerkeep: ";
    size_t used = std::strlen(text);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, sizeof(text) - used, format, args);
    va_end(args);

    MSIHANDLE record = MsiCreateRecord(1);
    if (!record) return;
    // Field 0 is the template; a plain text without [n] fields logs as is.
    MsiRecordSetStringA(record, 0, text);
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    MsiCloseHandle(record);
}
