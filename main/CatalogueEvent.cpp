#include "CatalogueEvent.h"

#include "EventMessages.h"
#include "TextMgr.h"

void WriteCatalogueEvent(LPCWSTR key, WORD eventType, LPCWSTR detail) {
    HANDLE source = RegisterEventSourceW(nullptr, L"Powerkeep");
    if (!source) return;
    LPCWSTR strings[] = {g_pTextMgr->GetText(key), key, detail};
    ReportEventW(source, eventType, 0, PK_EVENT_CATALOGUE_TEXT, nullptr, detail ? 3 : 2, 0, strings, nullptr);
    DeregisterEventSource(source);
}
