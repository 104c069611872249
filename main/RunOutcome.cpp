#include "RunOutcome.h"

#include "CatalogueEvent.h"
#include "CatalogueMessage.h"

bool g_unattendedRun = false;

namespace {

// Packed small, as the program is at its size limit.
enum Key : BYTE {
    kNoKey, kAlreadyRunning, kNeedUser, kNeedAdmin, kDriverError, kNotSupported, kNoBatteryChoice, kNoMemory,
    kBlocked, kNotWritten
};
// The names of the keys after kNoKey.
const LPCWSTR kKeyNames[] = {L"STR_MSG_ALREADY_RUNNING",
                             L"STR_MSG_NEED_USER",
                             L"STR_MSG_NEED_ADMIN",
                             L"STR_MSG_ERR_POWERKEEP",
                             L"STR_MSG_NOT_SUPPORT_POWERKEEP",
                             L"STR_MSG_NO_BATTERY_CHOICE",
                             L"STR_MSG_NO_MEMORY",
                             L"STR_MSG_BLOCKED",
                             L"STR_MSG_NOT_WRITTEN"};

struct OutcomeRow {
    WORD exitCode;      // a Windows error code
    Key key;            // the message
    bool information : 1;    // an information event; otherwise an error event
    bool boxAttended : 1;    // attended runs show it in a box
    bool eventAttended : 1;  // attended runs write its event too
};

// In the order of Outcome.
const OutcomeRow kOutcomes[] = {
    {ERROR_SUCCESS, kNoKey, false, false, false},
    {ERROR_INSTALL_ALREADY_RUNNING, kAlreadyRunning, true, false, false},
    {ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION, kNeedUser, false, false, false},
    {ERROR_PRIVILEGE_NOT_HELD, kNeedAdmin, false, true, false},
    {ERROR_DLL_NOT_FOUND, kDriverError, false, true, false},
    {ERROR_REVISION_MISMATCH, kDriverError, false, true, false},
    {ERROR_NOT_SUPPORTED, kNotSupported, false, true, false},
    {ERROR_GEN_FAILURE, kDriverError, false, false, true},
    {ERROR_INVALID_PARAMETER, kNoBatteryChoice, false, false, false},
    {ERROR_NOT_ENOUGH_MEMORY, kNoMemory, false, false, false},
    {ERROR_ACCESS_DENIED, kBlocked, false, false, false},
    {ERROR_GEN_FAILURE, kDriverError, false, true, false},
    {ERROR_WRITE_FAULT, kNotWritten, false, false, false},
};

const OutcomeRow& RowOf(Outcome outcome) { return kOutcomes[static_cast<int>(outcome)]; }

}  // namespace

Outcome TellOutcome(Outcome outcome, LPCWSTR detail) {
    const OutcomeRow& row = RowOf(outcome);
    if (row.key != kNoKey) {
        LPCWSTR key = kKeyNames[row.key - 1];
        if (g_unattendedRun || row.eventAttended)
            WriteCatalogueEvent(key, row.information ? EVENTLOG_INFORMATION_TYPE : EVENTLOG_ERROR_TYPE, detail);
        if (!g_unattendedRun && row.boxAttended) ShowCatalogueMessage(nullptr, key);
    }
    return outcome;
}

int ExitCodeOf(Outcome outcome) { return g_unattendedRun ? static_cast<int>(RowOf(outcome).exitCode) : 0; }
