#pragma once
#include <windows.h>

// Writes one event to the Application log, source "Powerkeep": the catalogue
// text of key as its first string, the key as its second, and detail, unless
// null, as its third. eventType is EVENTLOG_ERROR_TYPE or
// EVENTLOG_INFORMATION_TYPE. Needs g_pTextMgr.
void WriteCatalogueEvent(LPCWSTR key, WORD eventType, LPCWSTR detail = nullptr);

// Records a setting the driver took (none in preview mode): an information
// event, of one ID when it changed the setting (was, the mode before, differs
// from mode) and of another when it was in force already, with five strings:
// the message that names the choice, the choice's catalogue key, the mode's
// number, the number of the mode before (3 for one the program does not
// know) and how it was made ("dialog", or the switch). Needs g_pTextMgr.
void WriteChangeEvent(LPCWSTR choiceKey, int mode, int was, LPCWSTR how);

// Every event carries the user SID of the account the program runs as. The
// call that reports it; tests read what it is given.
extern decltype(&ReportEventW) g_reportEvent;
