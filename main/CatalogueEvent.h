#pragma once
#include <windows.h>

// Writes one event to the Application log, source "Powerkeep": the catalogue
// text of key as its first string, the key as its second, and detail, unless
// null, as its third. eventType is EVENTLOG_ERROR_TYPE or
// EVENTLOG_INFORMATION_TYPE. Needs g_pTextMgr.
void WriteCatalogueEvent(LPCWSTR key, WORD eventType, LPCWSTR detail = nullptr);

// Records a change of the setting the program made (none in preview mode):
// an information event of its own ID with four strings, the message that
// names the new choice, the choice's catalogue key, the mode's number and
// how it was made ("dialog", or the switch). Needs g_pTextMgr.
void WriteChangeEvent(LPCWSTR choiceKey, int mode, LPCWSTR how);

// Every event carries the user SID of the account the program runs as. The
// call that reports it; tests read what it is given.
extern decltype(&ReportEventW) g_reportEvent;
