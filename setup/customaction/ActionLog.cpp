/*
 * Builds an installer record, with the template in field 0 and the values from field 1, and sends
 * it as an information message.
 */
#include "ActionLog.h"

#include <msiquery.h>

#include "PathJoinAny.h"

Number::Number(long n) { wsprintfW(text, L"%ld", n); }

void LogInfo(MSIHANDLE install, LPCWSTR format, std::initializer_list<LPCWSTR> fields) {
    WCHAR text[256];
    // A template too long for the buffer is dropped without a log line.
    if (!JoinPath(text, {L"Powerkeep: ", format})) return;
    MSIHANDLE record = MsiCreateRecord(static_cast<UINT>(fields.size()));
    if (!record) return;
    MsiRecordSetStringW(record, 0, text);
    UINT n = 1;
    for (LPCWSTR field : fields) MsiRecordSetStringW(record, n++, field);
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    MsiCloseHandle(record);
}
