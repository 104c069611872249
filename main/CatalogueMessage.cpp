#include "CatalogueMessage.h"

#include "ChoiceName.h"
#include "PathJoinW.h"
#include "TextMgr.h"

BOOL ShowCatalogueMessage(HWND owner, LPCWSTR key, bool choiceName) {
    // Both texts arrive in the manager's one buffer: copy the title first.
    // The buffers take a whole catalogue value (511 characters).
    WCHAR title[512];
    WCHAR message[512];
    JoinPath(title, {g_pTextMgr->GetText(L"STR_MSG_TITLE")});
    JoinPath(message, {g_pTextMgr->GetText(key)});
    if (choiceName) CutToChoiceName(message);
    int pressed = MessageBoxW(owner, message, title, MB_OK);
    return (pressed == IDOK || pressed == IDYES) ? TRUE : FALSE;
}
