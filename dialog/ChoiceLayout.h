// One layout of the settings dialog: its radio buttons with the charge mode
// each stands for, and its own labels. Both dialog procedures run on it.
#pragma once
#include <windows.h>

#include "ControlTexts.h"

struct RadioChoice {
    int id;
    LPCWSTR key;  // catalogue key of its text
    int mode;     // charge mode it selects
};

// Radios in id order: the first and the last bound the group.
struct ChoiceLayout {
    const RadioChoice* radios;
    size_t radioCount;
    const ControlText* labels;  // set after the radios
    size_t labelCount;
};

// The message switch both layouts share.
INT_PTR ChoiceDlgProc(const ChoiceLayout& layout, HWND dlg, UINT msg, WPARAM wParam);
