/*
 * Compares the size a text needs with the room its control leaves. MeasureControls reads a
 * control's client area and text, TextLayout takes the margins off that room and picks the
 * DrawTextW flags, and MeasureDc fills in the needed size and the missing glyphs. The order
 * matters, since lines are broken at the room's width, which must be final by then. MeasureCaption
 * takes the same last step with the caption font.
 */
#include "TextFit.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "UiProbe.h"

namespace pktest {

namespace {

struct FontDeleter {
    void operator()(HFONT f) const { DeleteObject(f); }
};
using FontOwner = std::unique_ptr<std::remove_pointer<HFONT>::type, FontDeleter>;

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using DcOwner = std::unique_ptr<std::remove_pointer<HDC>::type, DcDeleter>;

// A memory DC with the font selected; the font is declared first, so it
// outlives the selection.
class MeasureDc {
public:
    explicit MeasureDc(const LOGFONTW& lf)
        : font_(CreateFontIndirectW(&lf)), dc_(CreateCompatibleDC(nullptr)) {
        EXPECT_TRUE(font_ && dc_) << "no font or DC to measure with";
        // old_ stays null when either handle is missing, which tells the destructor that nothing
        // was selected.
        if (font_ && dc_) old_ = SelectObject(dc_.get(), font_.get());
    }
    ~MeasureDc() {
        // GDI must not delete a font that is still selected, so the old one goes back before the
        // members are destroyed.
        if (old_) SelectObject(dc_.get(), old_);
    }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;

    // Fills in what the text needs within the fit's room width.
    void Measure(TextFit* fit, UINT format) const {
        // DT_CALCRECT draws nothing and only resizes r. With DT_WORDBREAK the height grows line by
        // line, and the width grows past the room only for a word that is wider than it.
        RECT r = {0, 0, fit->room.cx, 0};
        DrawTextW(dc_.get(), fit->text.c_str(), static_cast<int>(fit->text.size()), &r,
                  format | DT_CALCRECT);
        fit->needed = SIZE{r.right - r.left, r.bottom - r.top};
        fit->missingGlyphs.clear();
        for (wchar_t c : fit->text) {
            if (c == L'\r' || c == L'\n' || fit->missingGlyphs.find(c) != std::wstring::npos)
                continue;
            WORD glyph = 0;
            if (GetGlyphIndicesW(dc_.get(), &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != 1 ||
                glyph == 0xFFFF)
                fit->missingGlyphs += c;
        }
    }

private:
    FontOwner font_;
    DcOwner dc_;
    HGDIOBJ old_ = nullptr;
};

std::wstring ClassOf(HWND hwnd) {
    wchar_t cls[64] = L"";
    GetClassNameW(hwnd, cls, ARRAYSIZE(cls));
    return cls;
}

// How the control lays out its text, and the room it leaves for it; false
// for a control that is not one of the kinds the dialog uses.
bool TextLayout(HWND item, TextFit* fit, UINT* format) {
    const LONG style = GetWindowLongW(item, GWL_STYLE);
    const std::wstring cls = ClassOf(item);
    // SS_LEFT is zero, so it can only be tested by comparing the masked type.
    if (lstrcmpiW(cls.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_LEFT) {
        *format = DT_WORDBREAK | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
        return true;
    }
    if (lstrcmpiW(cls.c_str(), L"Button") != 0) return false;
    switch (style & BS_TYPEMASK) {
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        // With a 15 pixel check mark the indent is 19, so a client area 200 wide leaves 181 for
        // the text.
        fit->room.cx -= RadioTextIndent();
        break;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // The margin comes off both sides: 75x23 leaves 67x15.
        fit->room.cx -= 2 * kPushButtonMargin;
        fit->room.cy -= 2 * kPushButtonMargin;
        break;
    default:
        return false;
    }
    *format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    return true;
}

}  // namespace

void PrintTo(const TextFit& fit, std::ostream* os) {
    *os << fit.what << " " << testing::PrintToString(fit.text) << " needs " << fit.needed.cx << "x"
        << fit.needed.cy << " px, has " << fit.room.cx << "x" << fit.room.cy;
}

int RadioTextIndent() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }

std::vector<TextFit> MeasureControls(HWND dlg, const std::vector<int>& ids, const LOGFONTW& font) {
    MeasureDc dc(font);
    std::vector<TextFit> fits;
    for (int id : ids) {
        TextFit fit;
        fit.what = "control " + std::to_string(id);
        HWND item = GetDlgItem(dlg, id);
        EXPECT_TRUE(item) << "no " << fit.what;
        // A control that is missing or of another kind fails the test and is left out, so the
        // result can be shorter than ids.
        if (!item) continue;
        RECT client = {};
        GetClientRect(item, &client);
        fit.room = SIZE{client.right, client.bottom};
        fit.text = TextOf(item);
        UINT format = 0;
        if (!TextLayout(item, &fit, &format)) {
            ADD_FAILURE() << fit.what << " is not a text static, radio or push button";
            continue;
        }
        fit.wraps = (format & DT_WORDBREAK) != 0;
        dc.Measure(&fit, format);
        fits.push_back(fit);
    }
    return fits;
}

TextFit MeasureCaption(HWND dlg) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    TITLEBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    EXPECT_TRUE(GetTitleBarInfo(dlg, &bar));

    TextFit fit;
    fit.what = "caption";
    fit.text = TextOf(dlg);
    // A title bar 400 wide with a 36 pixel button leaves 400 - 36 - 4 = 360.
    fit.room = SIZE{bar.rcTitleBar.right - bar.rcTitleBar.left - GetSystemMetrics(SM_CXSIZE) - 4,
                    bar.rcTitleBar.bottom - bar.rcTitleBar.top};
    MeasureDc(metrics.lfCaptionFont).Measure(&fit, DT_SINGLELINE | DT_NOPREFIX);
    return fit;
}

}  // namespace pktest
