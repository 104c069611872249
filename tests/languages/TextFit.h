// What a dialog's texts need on screen against the room their controls give
// them, in pixels, measured as the controls draw: DrawTextW in the dialog's
// font, '&' prefixes processed, lines broken at the room's width. Works on a
// dialog of another process: only its windows' texts, styles and sizes are
// read there; the font is this process's copy of the same LOGFONT.
#pragma once
#include <windows.h>
#include <ostream>
#include <string>
#include <vector>

namespace pktest {

struct TextFit {
    std::string what;  // "caption" or "control <id>"
    std::wstring text;
    bool wraps = false;  // a multi-line control: lines are broken at its width
    SIZE needed = {};
    SIZE room = {};
    // Characters the font has no glyph for, each once: drawn as empty boxes.
    std::wstring missingGlyphs;

    bool Fits() const { return needed.cx <= room.cx && needed.cy <= room.cy; }
};
void PrintTo(const TextFit& fit, std::ostream* os);

// Taken from a control's client area before its text: the radio circle and
// the gap after it; a push button's edge and focus-rectangle margin on each
// side.
int RadioTextIndent();
const int kPushButtonMargin = 4;

// The text of each control (a text static, radio button or push button) as
// the dialog shows it, in the font.
std::vector<TextFit> MeasureControls(HWND dlg, const std::vector<int>& ids, const LOGFONTW& font);

// The caption in the system's caption font, against the title bar less the
// close button and 2 pixels on each side.
TextFit MeasureCaption(HWND dlg);

}  // namespace pktest
