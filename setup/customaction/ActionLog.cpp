#include "ActionLog.h"

#include <msiquery.h>

#include <cstdarg>

void LogInfo(MSIHANDLE install, const char* format, ...) {
    // wvsprintfA writes at most 1024 characters; the formats here hold a
    // path of MAX_PATH at most, so a line is never cut.
    static const char kPrefix[] = "Powerkeep: ";
    char text[sizeof(kPrefix) - 1 + 1024];
    lstrcpyA(text, kPrefix);
    va_list args;
    va_start(args, format);
    wvsprintfA(text + sizeof(kPrefix) - 1, format, args);
    va_end(args);

    MSIHANDLE record = MsiCreateRecord(1);
    if (!record) return;
    // Field 0 is the template; a plain text without [n] fields logs as is.
    MsiRecordSetStringA(record, 0, text);
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    MsiCloseHandle(record);
}
