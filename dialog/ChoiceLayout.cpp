#include "ChoiceLayout.h"

#include "CatalogueEvent.h"
#include "CatalogueMessage.h"
#include "ChargeMode.h"
#include "MainDlg.h"
#include "TextMgr.h"
#include "resource.h"

namespace {

const RadioChoice* RadioForMode(const ChoiceLayout& layout, int mode) {
    for (size_t i = 0; i < layout.radioCount; ++i)
        if (layout.radios[i].mode == mode) return &layout.radios[i];
    return nullptr;
}

bool IsRadioOf(const ChoiceLayout& layout, int id) {
    for (size_t i = 0; i < layout.radioCount; ++i)
        if (layout.radios[i].id == id) return true;
    return false;
}

bool IsChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// The first checked radio that switches the function on decides; off is
// what remains when none does.
int SelectedMode(const ChoiceLayout& layout, HWND dlg) {
    for (size_t i = 0; i < layout.radioCount; ++i) {
        const RadioChoice& radio = layout.radios[i];
        if (radio.mode != kChargeOff && IsChecked(dlg, radio.id)) return radio.mode;
    }
    return kChargeOff;
}

void EnableChange(HWND dlg, BOOL enable) {
    EnableWindow(GetDlgItem(dlg, IDC_BUTTON_CHANGE), enable);
}

void ShowCurrentMode(const ChoiceLayout& layout, HWND dlg) {
    int mode = kChargeUnknown;
    if (!GetChargeMode(&mode)) mode = kChargeUnknown;
    const RadioChoice* shown = RadioForMode(layout, mode);
    if (shown) {
        CheckRadioButton(dlg, layout.radios[0].id, layout.radios[layout.radioCount - 1].id,
                         shown->id);
    } else {
        EnableChange(dlg, FALSE);
    }
}

void OnInitLayout(const ChoiceLayout& layout, HWND dlg) {
    g_pTextMgr->SetSection(L"MAIN");
    for (size_t i = 0; i < layout.radioCount; ++i)
        SetDlgItemTextW(dlg, layout.radios[i].id, g_pTextMgr->GetText(layout.radios[i].key));
    SetControlTexts(dlg, layout.labels, layout.labelCount);
    ShowCurrentMode(layout, dlg);
}

// Automatic radios have already selected themselves; the first choice made
// in the no-mode state makes Change usable for good.
void OnRadioCommand(const ChoiceLayout& layout, HWND dlg) {
    for (size_t i = 0; i < layout.radioCount; ++i) {
        if (IsChecked(dlg, layout.radios[i].id)) {
            EnableChange(dlg, TRUE);
            return;
        }
    }
}

// One write, its event, one message, and the dialog ends whatever the
// outcome.
void OnChangeCommand(const ChoiceLayout& layout, HWND dlg) {
    int mode = SelectedMode(layout, dlg);
    int was;
    BOOL changed = SetChargeMode(mode, &was);
    if (changed) {
        WriteChangeEvent(RadioForMode(layout, mode)->key, mode, was, L"dialog");
    } else {
        WriteCatalogueEvent(L"STR_MSG_ERR_POWERKEEP", EVENTLOG_ERROR_TYPE);
    }
    ShowCatalogueMessage(dlg, changed ? L"STR_MSG_FINISH_CHANGESETTING" : L"STR_MSG_ERR_POWERKEEP");
    EndDialog(dlg, IDC_BUTTON_CHANGE);
}

INT_PTR OnCommand(const ChoiceLayout& layout, HWND dlg, WPARAM wParam) {
    int id = LOWORD(wParam);
    if (id == IDC_BUTTON_CHANGE) {
        OnChangeCommand(layout, dlg);
        return 1;
    }
    if (IsRadioOf(layout, id)) {
        OnRadioCommand(layout, dlg);
        return 0;
    }
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dlg, id);
        return 1;
    }
    return 0;
}

}  // namespace

INT_PTR ChoiceDlgProc(const ChoiceLayout& layout, HWND dlg, UINT msg, WPARAM wParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitLayout(layout, dlg);
        return InitMainDlg(dlg);
    case WM_COMMAND:
        return OnCommand(layout, dlg, wParam);
    case WM_SYSCOMMAND:
        return OnMainDlgSysCommand(dlg, wParam);
    case WM_ENDSESSION:
        // The session ends, or the installer's Restart Manager closes the
        // program to replace its file (it asked first with
        // WM_QUERYENDSESSION, which the default procedure grants).
        if (wParam) EndDialog(dlg, IDCANCEL);
        return 0;
    }
    return 0;
}
