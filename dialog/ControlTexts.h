// Control texts taken from the catalogue, one table entry per control.
#pragma once
#include <windows.h>

struct ControlText {
    int id;
    LPCWSTR key;
};

// Sets each control's text straight from the run's text manager, in table
// order; a key missing from the catalogue empties its control.
void SetControlTexts(HWND dlg, const ControlText* texts, size_t count);
