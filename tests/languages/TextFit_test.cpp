// The fit measurement itself, on the real program with a catalogue of
// texts made to fit or not: it must flag every text a control would clip,
// and characters the dialog font draws as boxes. Runs in English only,
// where the dialog font has no CJK glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "TemplateDialog.h"
#include "TextFit.h"
#include "UiProbe.h"
#include "resource.h"

namespace {

const DWORD kWaitMs = 15000;

std::wstring Lines(int n) {
    std::wstring text = L"line";
    for (int i = 1; i < n; ++i) text += L"\\r\\nline";
    return text;
}

struct FitCase {
    int id;  // 0: the caption
    const wchar_t* key;
    std::wstring text;  // as the catalogue holds it
    bool fits;
    const wchar_t* missingGlyphs;
};

TEST(textFit, FlagsWhatAControlWouldClip) {
    const FitCase kCases[] = {
        {IDC_LBL_DESC, L"IDC_LBL_DESC", Lines(2), true, L""},
        {IDC_LBL_PORT, L"IDC_LBL_PORT", std::wstring(80, L'W'), false, L""},  // one word, too wide
        {IDC_RADIO3_DISABLE, L"IDC_RADIO_DISABLE", L"Off\\r\\nUSB devices are charged only while on.", true, L""},
        {IDC_RADIO3_ENABLE_ONLY_AC, L"IDC_RADIO_ENABLE_ONLY_AC", Lines(4), false, L""},  // three lines of room
        {IDC_RADIO3_ENABLE_AC_BATT, L"IDC_RADIO_ENABLE_AC_BATT", L"\x5145\x96FB & more", true, L"\x5145\x96FB"},
        {IDC_LBL_NO_AC_DESC, L"IDC_LBL_NO_AC_DESC", Lines(5), false, L""},  // four lines of room
        {IDC_BUTTON_CHANGE, L"IDC_BUTTON_CHANGE", L"&Change" + std::wstring(60, L'!'), false, L""},
        {IDCANCEL, L"IDCANCEL", L"&Close", true, L""},
        {0, L"IDD_MAINDLG", L"Settings " + std::wstring(40, L'W'), false, L""},
    };
    std::wstring catalogue = L"[MAIN]\r\n";
    for (const FitCase& c : kCases) catalogue += std::wstring(c.key) + L"=" + c.text + L"\r\n";

    pktest::SimDriverInstall driver;
    driver.Set(L"Info", 0x2);
    pktest::InstalledProgram prog(catalogue);
    ASSERT_TRUE(prog.Start(L""));
    HWND dlg = pktest::WaitForWindow(prog.Pid(), kWaitMs);
    ASSERT_TRUE(dlg);
    pktest::TemplateDialog own(IDD_MAINDLG_THREE);
    LOGFONTW font = {};
    ASSERT_TRUE(own.Font(&font));

    for (const FitCase& c : kCases) {
        pktest::TextFit fit =
            c.id ? pktest::MeasureControls(dlg, {c.id}, font).at(0) : pktest::MeasureCaption(dlg);
        SCOPED_TRACE(testing::PrintToString(fit));
        EXPECT_NE(fit.text, L"");
        EXPECT_EQ(fit.Fits(), c.fits);
        EXPECT_EQ(fit.missingGlyphs, c.missingGlyphs);
    }
    pktest::Click(dlg, IDCANCEL);
    EXPECT_TRUE(pktest::WaitForWindowGone(dlg, kWaitMs));
    EXPECT_EQ(prog.WaitExit(), 0u);
}

}  // namespace
