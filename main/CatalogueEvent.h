#pragma once
#include <windows.h>

// Writes one event to the Application log, source "Powerkeep": the catalogue
// text of key as its first string, the key as its second, and detail, unless
// null, as its third. eventType is EVENTLOG_ERROR_TYPE or
// EVENTLOG_INFORMATION_TYPE. Needs g_pTextMgr.
void WriteCatalogueEvent(LPCWSTR key, WORD eventType, LPCWSTR detail = nullptr);
