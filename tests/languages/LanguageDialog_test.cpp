// The real PowerkeepMain.exe with the shipped lang\ folder beside it, under
// the system language of the run: its dialog shows that language's texts in
// both layouts, and every text fits its control.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AccessKeys.h"
#include "Announced.h"
#include "DialogInput.h"
#include "LanguageUnderTest.h"
#include "LayoutControls.h"
#include "ProgramRun.h"
#include "ShippedLangInstall.h"
#include "SimDriverInstall.h"
#include "TemplateDialog.h"
#include "TextFit.h"
#include "UiProbe.h"

namespace {

const DWORD kWaitMs = 15000;

struct Layout {
    const char* name;
    DWORD info;  // capability word of the simulated driver: 0x2 gives three choices
    WORD templateId;
    int firstRadio;  // tells the layouts apart
    const pktest::ControlKeys* texts;
    DWORD control = 0x305;  // the driver's control word: on while plugged in
    int shown = 0;          // the choice the dialog opens on, none without
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

const Layout kLayouts[] = {
    {"Three", 0x2, IDD_MAINDLG_THREE, IDC_RADIO3_DISABLE, &pktest::ThreeChoiceTexts()},
    {"Two", 0x0, IDD_MAINDLG_TWO, IDC_RADIO2_DISABLE, &pktest::TwoChoiceTexts()},
};

// The same, each with the choice it shows; the two-choice dialog also with a
// setting it has no choice for, so that Change is unavailable.
const Layout kShownLayouts[] = {
    {"Three", 0x2, IDD_MAINDLG_THREE, IDC_RADIO3_DISABLE, &pktest::ThreeChoiceTexts(), 0x305,
     IDC_RADIO3_ENABLE_ONLY_AC},
    {"Two", 0x0, IDD_MAINDLG_TWO, IDC_RADIO2_DISABLE, &pktest::TwoChoiceTexts(), 0x305, IDC_RADIO2_ENABLE},
    {"TwoNoChoice", 0x0, IDD_MAINDLG_TWO, IDC_RADIO2_DISABLE, &pktest::TwoChoiceTexts(), 0x304, 0},
};

// The program installed with every shipped catalogue and started under the
// simulated driver; its dialog is closed again at the end.
class languageDialog : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        lang_ = pktest::CurrentLanguage();
        ASSERT_FALSE(HasFailure());
        driver_.Set(L"Info", GetParam().info);
        driver_.Set(L"Control", GetParam().control);
        ASSERT_TRUE(pktest::InstallShippedLang(prog_.Dir()));
        ASSERT_TRUE(prog_.Start(L""));
        dlg_ = pktest::WaitForWindow(prog_.Pid(), kWaitMs);
        ASSERT_TRUE(dlg_) << "no dialog";
        ASSERT_TRUE(GetDlgItem(dlg_, GetParam().firstRadio)) << "not the expected layout";
    }

    void TearDown() override {
        if (!dlg_) return;
        pktest::Click(dlg_, IDCANCEL);
        EXPECT_TRUE(pktest::WaitForWindowGone(dlg_, kWaitMs));
        EXPECT_EQ(prog_.WaitExit(), 0u);
    }

    std::wstring CatalogueText(const wchar_t* key) const {
        return pkcat::ExpandLineBreaks(pkcat::ReadW(lang_.catalogue, L"MAIN", key));
    }

    std::vector<int> TextIds() const {
        std::vector<int> ids;
        for (const auto& t : *GetParam().texts) ids.push_back(t.first);
        return ids;
    }

    pktest::LanguageUnderTest lang_;
    pktest::SimDriverInstall driver_;
    pktest::InstalledProgram prog_{L""};
    HWND dlg_ = nullptr;
};

TEST_P(languageDialog, ShowsTheTextsOfTheSystemLanguage) {
    const std::wstring caption = CatalogueText(L"IDD_MAINDLG");
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(pktest::TextOf(dlg_), caption);
    for (const auto& t : *GetParam().texts) {
        const std::wstring expected = CatalogueText(t.second);
        EXPECT_FALSE(expected.empty()) << testing::PrintToString(std::wstring(t.second));
        EXPECT_EQ(pktest::ItemText(dlg_, t.first), expected)
            << testing::PrintToString(std::wstring(t.second));
    }
}

TEST_P(languageDialog, EveryTextFitsItsControl) {
    pktest::TemplateDialog own(GetParam().templateId);
    ASSERT_TRUE(own.Window());
    LOGFONTW font = {};
    ASSERT_TRUE(own.Font(&font));
    EXPECT_STREQ(font.lfFaceName, L"MS Shell Dlg");
    EXPECT_EQ(font.lfWeight, FW_NORMAL);

    // Equal sizes in both dialogs show that the running one has the metrics
    // of the font measured with here.
    std::vector<int> ids = TextIds();
    ids.push_back(IDC_ICON_PORT);
    for (int id : ids) {
        RECT there = {}, here = {};
        GetClientRect(GetDlgItem(dlg_, id), &there);
        GetClientRect(GetDlgItem(own.Window(), id), &here);
        EXPECT_TRUE(EqualRect(&there, &here)) << "control " << id << " is " << there.right << "x"
                                              << there.bottom << " px, here " << here.right << "x"
                                              << here.bottom;
    }

    std::vector<pktest::TextFit> fits = pktest::MeasureControls(dlg_, TextIds(), font);
    fits.push_back(pktest::MeasureCaption(dlg_));

    // The wrapped text that leaves the least height spare, for the log.
    const pktest::TextFit* fullest = nullptr;
    double fullestShare = 0;
    for (const pktest::TextFit& fit : fits) {
        EXPECT_FALSE(fit.text.empty()) << fit.what;
        EXPECT_TRUE(fit.Fits()) << testing::PrintToString(fit);
        EXPECT_EQ(fit.missingGlyphs, L"") << fit.what << " has characters the font cannot draw";
        const double share = double(fit.needed.cy) / fit.room.cy;
        if (fit.wraps && share > fullestShare) {
            fullest = &fit;
            fullestShare = share;
        }
    }
    if (fullest)
        std::cout << "[ fit      ] " << testing::PrintToString(lang_.folder) << " " << GetParam().name
                  << ": fullest is " << testing::PrintToString(*fullest) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Layouts, languageDialog, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& i) { return i.param.name; });

// The one access key a control's text marks, or 0.
wchar_t AccessKeyOf(const std::wstring& text) {
    const std::vector<pktest::AccessKey> keys = pktest::AccessKeysOf(text);
    return keys.size() == 1 ? keys[0].letter : 0;
}

// True once the radio is selected and has the focus, false after ms.
bool WaitUntilChosen(HWND dlg, int radio, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!pktest::IsChecked(dlg, radio) || pktest::FocusedWindow(dlg) != GetDlgItem(dlg, radio)) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

// Alt and a choice's access key select that choice, in the language's own
// texts; only Change, reached the same way, writes to the driver.
class languageAccessKeys : public languageDialog {};

TEST_P(languageAccessKeys, AltAndTheKeySelectTheChoiceChangeApplies) {
    const std::map<int, DWORD> written = {
        {IDC_RADIO3_DISABLE, 0x301}, {IDC_RADIO3_ENABLE_ONLY_AC, 0x305},
        {IDC_RADIO3_ENABLE_AC_BATT, 0x304}, {IDC_RADIO2_DISABLE, 0x301}, {IDC_RADIO2_ENABLE, 0x305},
    };
    // Every other choice, back to the one shown at the start (0x305), then
    // on to one that writes another control word: each key moves the
    // selection.
    const std::vector<int> radios = pktest::RadiosOf(dlg_);
    std::vector<int> order;
    int shown = 0;
    for (int id : radios) {
        if (pktest::IsChecked(dlg_, id)) shown = id;
        else order.push_back(id);
    }
    ASSERT_EQ(written.at(shown), 0x305u) << "the dialog opened on another choice";
    order.push_back(shown);
    order.push_back(shown == radios.back() ? radios.front() : radios.back());
    driver_.ClearLog();

    for (int radio : order) {
        const std::wstring text = pktest::ItemText(dlg_, radio);
        const wchar_t key = AccessKeyOf(text);
        SCOPED_TRACE(testing::Message() << "choice " << radio << " " << testing::PrintToString(text));
        ASSERT_TRUE((key >= L'A' && key <= L'Z') || (key >= L'a' && key <= L'z')) << "no Latin access key";
        pktest::PressAltKey(dlg_, key);
        ASSERT_TRUE(WaitUntilChosen(dlg_, radio, kWaitMs)) << "Alt+" << char(key) << " did not select it";
        for (int other : radios) {
            if (other == radio) continue;
            EXPECT_FALSE(pktest::IsChecked(dlg_, other)) << "also " << other;
        }
        EXPECT_TRUE(pktest::IsEnabled(dlg_, IDC_BUTTON_CHANGE));
        EXPECT_EQ(driver_.LogText().find("SetPowerkeepControl"), std::string::npos)
            << "written before Change:\n" << driver_.LogText();
        EXPECT_EQ(driver_.Control(), 0x305u);
    }

    const wchar_t change = AccessKeyOf(pktest::ItemText(dlg_, IDC_BUTTON_CHANGE));
    ASSERT_TRUE(change);
    pktest::PressAltKey(dlg_, change);
    HWND box = pktest::WaitForWindow(prog_.Pid(), kWaitMs, pktest::kDialogClass, dlg_);
    ASSERT_TRUE(box) << "no message after Alt+" << char(change);
    EXPECT_EQ(pktest::MessageBoxText(box), CatalogueText(L"STR_MSG_FINISH_CHANGESETTING"));
    EXPECT_EQ(driver_.Control(), written.at(order.back()));
    pktest::Click(box, IDOK);
    EXPECT_TRUE(pktest::WaitForWindowGone(dlg_, kWaitMs));
    EXPECT_EQ(prog_.WaitExit(), 0u);
    dlg_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Layouts, languageAccessKeys, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& i) { return i.param.name; });

// What a screen reader announces of each control, read through Active
// Accessibility from the running program: the catalogue's text as its name,
// read without the access-key marker; Alt and the marked key as its shortcut,
// which every choice has; the control with the keyboard focus; Change
// unavailable while no choice is selected. Where the system's objects tell
// buttons apart (not Wine's), also each control's role and the checked choice.
class languageAnnounced : public languageDialog {
protected:
    struct Expected {
        HWND window;
        int id;             // 0: the dialog itself
        std::wstring what;  // the catalogue key, for messages
        std::wstring name;
        std::wstring shortcut;
        LONG role;  // 0: not judged
    };

    // The dialog and its controls, each as the catalogue has it read.
    std::vector<Expected> Table() const {
        std::vector<Expected> table;
        table.push_back({dlg_, 0, L"IDD_MAINDLG", CatalogueText(L"IDD_MAINDLG"), L"", 0});
        for (const auto& t : *GetParam().texts) {
            std::wstring name = CatalogueText(t.second);
            const std::vector<pktest::AccessKey> keys = pktest::AccessKeysOf(name);
            std::wstring shortcut;
            if (keys.size() == 1) {
                shortcut = std::wstring(L"Alt+") + keys[0].letter;
                name.erase(keys[0].at - 1, 1);
            }
            LONG role = ROLE_SYSTEM_STATICTEXT;
            if (IsRadio(t.first)) role = ROLE_SYSTEM_RADIOBUTTON;
            if (t.first == IDC_BUTTON_CHANGE || t.first == IDCANCEL) role = ROLE_SYSTEM_PUSHBUTTON;
            table.push_back({GetDlgItem(dlg_, t.first), t.first, t.second, name, shortcut, role});
        }
        table.push_back({GetDlgItem(dlg_, IDC_ICON_PORT), IDC_ICON_PORT, L"port icon", L"", L"",
                         ROLE_SYSTEM_GRAPHIC});
        return table;
    }

    bool IsRadio(int id) const {
        const std::vector<int> radios = pktest::RadiosOf(dlg_);
        return std::find(radios.begin(), radios.end(), id) != radios.end();
    }

    // Every control as announced, against the table: focused is the control
    // the dialog's thread has the focus on, checked the selected choice.
    void ExpectAnnounced(HWND focused, int checked, bool knowsButtons, bool print = false) const {
        for (const Expected& e : Table()) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(e.what));
            ASSERT_TRUE(e.window);
            const pktest::Announced a = pktest::AnnouncedOf(e.window);
            ASSERT_EQ(a.got, S_OK) << "no accessible object";
            if (print)
                std::cout << "[ announced] " << testing::PrintToString(e.what) << " "
                          << testing::PrintToString(a) << std::endl;
            // The icon has no text: its window text is the number of its
            // image (0xFFFF, 102), which Wine's generic object reads out as
            // its name; the label beside it names the port.
            if (e.id != IDC_ICON_PORT) {
                EXPECT_EQ(a.name, e.name);
            }
            EXPECT_EQ(a.shortcut, e.shortcut);
            if (IsRadio(e.id)) {
                EXPECT_NE(e.shortcut, L"") << "a choice without an access key";
            }
            EXPECT_EQ((a.state & STATE_SYSTEM_FOCUSED) != 0, e.window == focused) << testing::PrintToString(a);
            const bool unavailable = e.id == IDC_BUTTON_CHANGE && !checked;
            EXPECT_EQ((a.state & STATE_SYSTEM_UNAVAILABLE) != 0, unavailable) << testing::PrintToString(a);
            EXPECT_EQ(a.state & STATE_SYSTEM_INVISIBLE, 0) << testing::PrintToString(a);
            if (!knowsButtons || !e.role) continue;
            EXPECT_EQ(a.role, e.role) << testing::PrintToString(a);
            EXPECT_EQ((a.state & STATE_SYSTEM_CHECKED) != 0, IsRadio(e.id) && e.id == checked)
                << testing::PrintToString(a);
        }
    }
};

TEST_P(languageAnnounced, EveryControlAsTheCatalogueHasIt) {
    const bool knowsButtons = pktest::StandardObjectsKnowButtons();
    if (!knowsButtons)
        std::cout << "[ note     ] this system's accessible objects give no button roles or checked "
                     "state: names, shortcuts, focus and availability checked" << std::endl;
    ASSERT_EQ(pktest::IsChecked(dlg_, GetParam().shown ? GetParam().shown : GetParam().firstRadio),
              GetParam().shown != 0) << "the dialog opened on another choice";
    {
        SCOPED_TRACE("as the dialog opens");
        ExpectAnnounced(pktest::FocusedWindow(dlg_), GetParam().shown, knowsButtons, true);
    }

    // Alt and a choice's key: that choice announced as focused and checked,
    // Change available.
    int chosen = 0;
    for (int radio : pktest::RadiosOf(dlg_)) {
        if (radio != GetParam().shown && !chosen) chosen = radio;
    }
    const std::vector<pktest::AccessKey> keys = pktest::AccessKeysOf(pktest::ItemText(dlg_, chosen));
    ASSERT_EQ(keys.size(), 1u);
    pktest::PressAltKey(dlg_, keys[0].letter);
    ASSERT_TRUE(WaitUntilChosen(dlg_, chosen, kWaitMs));
    SCOPED_TRACE(testing::Message() << "after Alt+" << char(keys[0].letter));
    ExpectAnnounced(GetDlgItem(dlg_, chosen), chosen, knowsButtons);
}

INSTANTIATE_TEST_SUITE_P(Layouts, languageAnnounced, testing::ValuesIn(kShownLayouts),
                         [](const testing::TestParamInfo<Layout>& i) { return i.param.name; });

}  // namespace
