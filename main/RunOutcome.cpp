#include "RunOutcome.h"

#include "CatalogueEvent.h"
#include "CatalogueMessage.h"

bool g_unattendedRun = false;

namespace {

struct OutcomeRow {
    DWORD exitCode;
    LPCWSTR key;         // the message, or none
    WORD eventType;      // EVENTLOG_ERROR_TYPE or EVENTLOG_INFORMATION_TYPE
    bool boxAttended;    // attended runs show it in a box
};

// In the order of Outcome.
const OutcomeRow kOutcomes[] = {
    {ERROR_SUCCESS, nullptr, 0, false},
    {ERROR_INSTALL_ALREADY_RUNNING, L"STR_MSG_ALREADY_RUNNING", EVENTLOG_INFORMATION_TYPE, false},
    {ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION, L"STR_MSG_NEED_USER", EVENTLOG_ERROR_TYPE, false},
    {ERROR_PRIVILEGE_NOT_HELD, L"STR_MSG_NEED_ADMIN", EVENTLOG_ERROR_TYPE, true},
    {ERROR_DLL_NOT_FOUND, L"STR_MSG_ERR_POWERKEEP", EVENTLOG_ERROR_TYPE, true},
    {ERROR_REVISION_MISMATCH, L"STR_MSG_ERR_POWERKEEP", EVENTLOG_ERROR_TYPE, true},
    {ERROR_NOT_SUPPORTED, L"STR_MSG_NOT_SUPPORT_POWERKEEP", EVENTLOG_ERROR_TYPE, true},
    {ERROR_GEN_FAILURE, L"STR_MSG_ERR_POWERKEEP", EVENTLOG_ERROR_TYPE, false},
    {ERROR_INVALID_PARAMETER, L"STR_MSG_NO_BATTERY_CHOICE", EVENTLOG_ERROR_TYPE, false},
    {ERROR_NOT_ENOUGH_MEMORY, nullptr, 0, false},
};

const OutcomeRow& RowOf(Outcome outcome) { return kOutcomes[static_cast<int>(outcome)]; }

}  // namespace

Outcome TellOutcome(Outcome outcome) {
    const OutcomeRow& row = RowOf(outcome);
    if (row.key) {
        if (g_unattendedRun) {
            WriteCatalogueEvent(row.key, row.eventType);
        } else if (row.boxAttended) {
            ShowCatalogueMessage(nullptr, row.key);
        }
    }
    return outcome;
}

int ExitCodeOf(Outcome outcome) { return g_unattendedRun ? static_cast<int>(RowOf(outcome).exitCode) : 0; }
