/*
 * Fills dialog controls by id from a table of catalogue keys.
 */
#include "ControlTexts.h"

#include "TextMgr.h"

void SetControlTexts(HWND dlg, const ControlText* texts, size_t count) {
    for (size_t i = 0; i < count; ++i)
        SetDlgItemTextW(dlg, texts[i].id, g_pTextMgr->GetText(texts[i].key));
}
