// The real PowerkeepMain.exe under the simulated driver, its dialog driven
// from outside as a user drives it: read what it shows, click, type, answer
// its message boxes, then look at what reached the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogInput.h"
#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "TestRegistry.h"
#include "UiProbe.h"

namespace {

const DWORD kWaitMs = 15000;
// How long a box that must not appear is given to appear anyway.
const DWORD kQuietMs = 1500;

// The radios of the layout the dialog shows.
std::vector<int> RadiosOf(HWND dlg) {
    if (GetDlgItem(dlg, 3000)) return {3000, 3001, 3002};
    return {2000, 2001};
}

// The selected radio of the dialog's layout, 0 for none.
int CheckedRadio(HWND dlg) {
    int checked = 0;
    for (int id : RadiosOf(dlg)) {
        if (pktest::IsChecked(dlg, id)) {
            EXPECT_EQ(checked, 0) << "two radios selected";
            checked = id;
        }
    }
    return checked;
}

// One started program with the simulated driver behind it; the program is
// ended by the fixture's end whatever the test left running.
class dialogRun : public testing::Test {
protected:
    // Starts the program with its catalogue; true when its dialog shows.
    bool Open(const std::wstring& tail,
              const std::wstring& catalogue = pktest::KeyNamingCatalogue()) {
        prog_.reset(new pktest::InstalledProgram(catalogue));
        if (!prog_->Start(tail)) {
            ADD_FAILURE() << "the program does not start";
            return false;
        }
        dlg_ = pktest::WaitForWindow(prog_->Pid(), kWaitMs);
        if (!dlg_) ADD_FAILURE() << "no dialog";
        return dlg_ != nullptr;
    }

    // A message box owned by the dialog, or null after ms.
    HWND WaitForBox(DWORD ms = kWaitMs) {
        return pktest::WaitForWindow(prog_->Pid(), ms, pktest::kDialogClass, dlg_);
    }

    void CloseBox(HWND box) {
        pktest::Click(box, IDOK);
        EXPECT_TRUE(pktest::WaitForWindowGone(box, kWaitMs));
    }

    // Clicks Change and returns the outcome box, still open.
    HWND PressChange() {
        pktest::Click(dlg_, 1005);
        HWND box = WaitForBox();
        EXPECT_TRUE(box) << "no message after Change";
        return box;
    }

    void ExpectProgramEnds() {
        EXPECT_TRUE(pktest::WaitForWindowGone(dlg_, kWaitMs)) << "the dialog stays";
        EXPECT_EQ(prog_->WaitExit(), 0u);
    }

    // Control words the program wrote, in order.
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const std::string& line : driver_.Log())
            if (line.rfind("SetPowerkeepControl", 0) == 0) writes.push_back(line);
        return writes;
    }

    pktest::SimDriverInstall driver_;
    std::unique_ptr<pktest::InstalledProgram> prog_;
    HWND dlg_ = nullptr;
};

// ------------------------------------------------------------------ opening

struct OpenCase {
    const char* name;
    const wchar_t* tail;
    DWORD info;           // capability word: 0x2 gives three choices
    DWORD control;        // control word before
    const wchar_t* fail;  // entry points that fail
    bool three;           // layout shown
    int checked;          // radio selected on opening, 0 for none
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

const OpenCase kOpenCases[] = {
    {"ThreeOff", L"", 0x2, 0x301, L"", true, 3000},
    {"ThreeMains", L"", 0x2, 0x305, L"", true, 3001},
    {"ThreeMainsBattery", L"", 0x2, 0x304, L"", true, 3002},
    {"ThreeUnknownCode", L"", 0x2, 0x303, L"", true, 0},
    {"ThreeUnreadable", L"", 0x2, 0x305, L"GetPowerkeepControl", true, 0},
    {"TwoOff", L"", 0x0, 0x301, L"", false, 2000},
    {"TwoOn", L"", 0x0, 0x305, L"", false, 2001},
    {"TwoForcedWithMode2", L"/w", 0x2, 0x304, L"", false, 0},
    {"TwoUnknownCode", L"", 0x0, 0x306, L"", false, 0},
    {"TwoUnreadable", L"", 0x0, 0x305, L"GetPowerkeepControl", false, 0},
};

class dialogOpening : public dialogRun, public testing::WithParamInterface<OpenCase> {};

// The current mode shows as the selected radio; without one, Change waits
// for the first choice. Leaving with Cancel writes nothing.
TEST_P(dialogOpening, ShowsTheCurrentMode) {
    const OpenCase& c = GetParam();
    driver_.Set(L"Info", c.info);
    driver_.Set(L"Control", c.control);
    driver_.Set(L"Fail", c.fail);
    ASSERT_TRUE(Open(c.tail));

    EXPECT_EQ(GetDlgItem(dlg_, 3000) != nullptr, c.three);
    EXPECT_EQ(GetDlgItem(dlg_, 2000) != nullptr, !c.three);
    EXPECT_EQ(CheckedRadio(dlg_), c.checked);
    EXPECT_EQ(pktest::IsEnabled(dlg_, 1005), c.checked != 0);

    // A choice (another one where there was one) is taken and enables Change.
    std::vector<int> radios = RadiosOf(dlg_);
    int choice = radios.back() == c.checked ? radios.front() : radios.back();
    pktest::ClickNow(dlg_, choice);
    EXPECT_EQ(CheckedRadio(dlg_), choice);
    EXPECT_TRUE(pktest::IsEnabled(dlg_, 1005));

    pktest::Click(dlg_, IDCANCEL);
    ExpectProgramEnds();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(driver_.Control(), c.control);
}

INSTANTIATE_TEST_SUITE_P(Layouts, dialogOpening, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& i) { return i.param.name; });

struct TextsCase {
    const char* name;
    DWORD info;
    std::vector<std::pair<int, const wchar_t*>> texts;  // control id, catalogue key
};

const TextsCase kTextsCases[] = {
    {"Three", 0x2, {{1001, L"IDC_LBL_DESC"}, {1003, L"IDC_LBL_PORTHEAD"}, {1002, L"IDC_LBL_PORT"},
                    {3000, L"IDC_RADIO_DISABLE"}, {3001, L"IDC_RADIO_ENABLE_ONLY_AC"},
                    {3002, L"IDC_RADIO_ENABLE_AC_BATT"}, {1004, L"IDC_LBL_NO_AC_DESC"},
                    {1005, L"IDC_BUTTON_CHANGE"}, {IDCANCEL, L"IDCANCEL"}}},
    {"Two", 0x0, {{1001, L"IDC_LBL_DESC"}, {1003, L"IDC_LBL_PORTHEAD"}, {1002, L"IDC_LBL_PORT"},
                  {2000, L"IDC_RADIO_DISABLE"}, {2001, L"IDC_RADIO_ENABLE"},
                  {1005, L"IDC_BUTTON_CHANGE"}, {IDCANCEL, L"IDCANCEL"}}},
};

void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class dialogTexts : public dialogRun, public testing::WithParamInterface<TextsCase> {};

// Every text comes from the catalogue key of its control; no placeholder
// stays, and the port icon shows at its own 60 x 30 pixels.
TEST_P(dialogTexts, ComeFromTheCatalogue) {
    const TextsCase& c = GetParam();
    driver_.Set(L"Info", c.info);
    ASSERT_TRUE(Open(L""));

    EXPECT_EQ(pktest::TextOf(dlg_), L"T:IDD_MAINDLG");
    for (const auto& t : c.texts)
        EXPECT_EQ(pktest::ItemText(dlg_, t.first), std::wstring(L"T:") + t.second)
            << "id " << t.first;

    HWND icon = GetDlgItem(dlg_, 1007);
    ASSERT_TRUE(icon);
    RECT r;
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, 30);

    pktest::Click(dlg_, IDCANCEL);
    ExpectProgramEnds();
}

INSTANTIATE_TEST_SUITE_P(Layouts, dialogTexts, testing::ValuesIn(kTextsCases),
                         [](const testing::TestParamInfo<TextsCase>& i) { return i.param.name; });

// ------------------------------------------------------------------- change

struct ChangeCase {
    const char* name;
    const wchar_t* tail;
    DWORD info;
    DWORD before;
    int click;     // radio chosen before Change, 0: the selection as it opened
    DWORD after;   // control word written
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChangeCases[] = {
    {"ThreeToMainsBattery", L"", 0x2, 0xAB05, 3002, 0xAB04},
    {"ThreeToOff", L"", 0x2, 0xAB05, 3000, 0xAB01},
    {"ThreeToMains", L"", 0x2, 0xAB04, 3001, 0xAB05},
    {"ThreeUnchanged", L"", 0x2, 0xAB04, 0, 0xAB04},
    {"TwoToOff", L"", 0x0, 0x305, 2000, 0x301},
    {"TwoToOn", L"", 0x0, 0x301, 2001, 0x305},
    {"TwoUnchanged", L"", 0x0, 0x301, 0, 0x301},
    {"TwoFromMode2ToOn", L"/w", 0x2, 0x304, 2001, 0x305},
    {"TwoFromMode2ToOff", L"/w", 0x2, 0x304, 2000, 0x301},
};

class dialogChange : public dialogRun, public testing::WithParamInterface<ChangeCase> {};

// Change writes once, reports success in a box the dialog owns, and the
// dialog ends only when that box is closed.
TEST_P(dialogChange, WritesTheChosenModeAndEnds) {
    const ChangeCase& c = GetParam();
    driver_.Set(L"Info", c.info);
    driver_.Set(L"Control", c.before);
    ASSERT_TRUE(Open(c.tail));
    if (c.click) pktest::ClickNow(dlg_, c.click);

    HWND box = PressChange();
    ASSERT_TRUE(box);
    EXPECT_EQ(pktest::MessageBoxText(box), L"T:STR_MSG_FINISH_CHANGESETTING");
    EXPECT_EQ(pktest::TextOf(box), L"T:STR_MSG_TITLE");
    EXPECT_EQ(driver_.Control(), c.after);
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_TRUE(IsWindowVisible(dlg_)) << "the dialog ended before its message was closed";

    CloseBox(box);
    ExpectProgramEnds();
    EXPECT_EQ(Writes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Choices, dialogChange, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& i) { return i.param.name; });

struct FailCase {
    const char* name;
    const wchar_t* fail;
    int click;
    size_t writes;  // attempts that reached the driver
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

const FailCase kFailCases[] = {
    // the driver refuses the new control word
    {"WriteRefused", L"SetPowerkeepControl", 3002, 1},
    // the driver cannot even be read: no mode shown, the change fails too
    {"DriverUnreadable", L"GetPowerkeepControl", 3000, 0},
};

class dialogFailedChange : public dialogRun, public testing::WithParamInterface<FailCase> {};

TEST_P(dialogFailedChange, ShowsTheErrorAndEnds) {
    const FailCase& c = GetParam();
    driver_.Set(L"Control", 0x305);
    driver_.Set(L"Fail", c.fail);
    ASSERT_TRUE(Open(L""));
    pktest::ClickNow(dlg_, c.click);

    HWND box = PressChange();
    ASSERT_TRUE(box);
    EXPECT_EQ(pktest::MessageBoxText(box), L"T:STR_MSG_ERR_POWERKEEP");
    EXPECT_EQ(pktest::TextOf(box), L"T:STR_MSG_TITLE");
    CloseBox(box);
    ExpectProgramEnds();
    EXPECT_EQ(Writes().size(), c.writes);
    EXPECT_EQ(driver_.Control(), 0x305u);
}

INSTANTIATE_TEST_SUITE_P(Driver, dialogFailedChange, testing::ValuesIn(kFailCases),
                         [](const testing::TestParamInfo<FailCase>& i) { return i.param.name; });

// ------------------------------------------------------------------ leaving

enum class Leave { kCancelButton, kEscape, kEnterOnRadio, kSystemMenuClose, kOkCommand };

struct LeaveCase {
    const char* name;
    Leave how;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

const LeaveCase kLeaveCases[] = {
    {"CancelButton", Leave::kCancelButton},
    {"Escape", Leave::kEscape},
    {"EnterOnRadio", Leave::kEnterOnRadio},
    {"SystemMenuClose", Leave::kSystemMenuClose},
    {"OkCommand", Leave::kOkCommand},
};

class dialogLeave : public dialogRun, public testing::WithParamInterface<LeaveCase> {};

// Every way out but Change ends the dialog without a message and without
// touching the setting, even with another radio chosen.
TEST_P(dialogLeave, WritesNothing) {
    driver_.Set(L"Control", 0x305);
    ASSERT_TRUE(Open(L""));
    pktest::ClickNow(dlg_, 3002);
    ASSERT_EQ(CheckedRadio(dlg_), 3002);

    switch (GetParam().how) {
    case Leave::kCancelButton:
        pktest::Click(dlg_, IDCANCEL);
        break;
    case Leave::kEscape:
        pktest::PressKey(dlg_, VK_ESCAPE);
        break;
    case Leave::kEnterOnRadio:
        // The click gave the radio the focus; Enter goes to the default button.
        ASSERT_EQ(pktest::FocusedWindow(dlg_), GetDlgItem(dlg_, 3002));
        pktest::PressKey(dlg_, VK_RETURN);
        break;
    case Leave::kSystemMenuClose:
        pktest::PostSysCommand(dlg_, SC_CLOSE);
        break;
    case Leave::kOkCommand:
        PostMessageW(dlg_, WM_COMMAND, IDOK, 0);
        break;
    }
    ExpectProgramEnds();
    EXPECT_TRUE(pktest::TopLevelWindows(prog_->Pid()).empty());
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(driver_.Control(), 0x305u);
}

INSTANTIATE_TEST_SUITE_P(Ways, dialogLeave, testing::ValuesIn(kLeaveCases),
                         [](const testing::TestParamInfo<LeaveCase>& i) { return i.param.name; });

// ------------------------------------------------------------------ preview

struct PreviewCase {
    const char* name;
    const wchar_t* tail;
    bool three;
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

const PreviewCase kPreviewCases[] = {
    {"ThreeChoice", L"/u", true},
    {"TwoChoice", L"/v", false},
};

class dialogPreview : public dialogRun, public testing::WithParamInterface<PreviewCase> {};

// Preview shows no mode, and a change reports success without the driver
// library ever being loaded.
TEST_P(dialogPreview, ChangesNothingButReportsSuccess) {
    const PreviewCase& c = GetParam();
    ASSERT_TRUE(Open(c.tail));
    EXPECT_EQ(GetDlgItem(dlg_, 3000) != nullptr, c.three);
    EXPECT_EQ(CheckedRadio(dlg_), 0);
    EXPECT_FALSE(pktest::IsEnabled(dlg_, 1005));

    pktest::ClickNow(dlg_, RadiosOf(dlg_).front());
    EXPECT_TRUE(pktest::IsEnabled(dlg_, 1005));
    HWND box = PressChange();
    ASSERT_TRUE(box);
    EXPECT_EQ(pktest::MessageBoxText(box), L"T:STR_MSG_FINISH_CHANGESETTING");
    CloseBox(box);
    ExpectProgramEnds();
    EXPECT_EQ(driver_.LogText(), "") << "the driver library was loaded";
}

INSTANTIATE_TEST_SUITE_P(Layouts, dialogPreview, testing::ValuesIn(kPreviewCases),
                         [](const testing::TestParamInfo<PreviewCase>& i) { return i.param.name; });

// Only a command of the dialog's own layout counts as a radio command.
TEST_F(dialogRun, RadioIdsOfTheOtherLayoutAreIgnored) {
    struct IdCase {
        const wchar_t* tail;
        int own, other;
    };
    const IdCase kIds[] = {{L"/u", 3000, 2000}, {L"/v", 2001, 3001}};
    for (const IdCase& c : kIds) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.tail)));
        ASSERT_TRUE(Open(c.tail));
        // Selected without a notification: only a command can enable Change.
        SendMessageW(GetDlgItem(dlg_, c.own), BM_SETCHECK, BST_CHECKED, 0);
        pktest::SendCommand(dlg_, c.other);
        EXPECT_FALSE(pktest::IsEnabled(dlg_, 1005));
        pktest::SendCommand(dlg_, c.own);
        EXPECT_TRUE(pktest::IsEnabled(dlg_, 1005));
        pktest::Click(dlg_, IDCANCEL);
        ExpectProgramEnds();
    }
}

// Without any catalogue every text is empty and the dialog still works.
TEST_F(dialogRun, WorksWithoutCatalogue) {
    driver_.Set(L"Control", 0x305);
    ASSERT_TRUE(Open(L"", L""));
    EXPECT_EQ(pktest::TextOf(dlg_), L"");
    for (int id : {1001, 1002, 1003, 1004, 1005, IDCANCEL, 3000, 3001, 3002})
        EXPECT_EQ(pktest::ItemText(dlg_, id), L"") << "id " << id;
    EXPECT_EQ(CheckedRadio(dlg_), 3001);

    pktest::ClickNow(dlg_, 3000);
    HWND box = PressChange();
    ASSERT_TRUE(box);
    EXPECT_EQ(pktest::MessageBoxText(box), L"");
    EXPECT_EQ(pktest::TextOf(box), L"");
    CloseBox(box);
    ExpectProgramEnds();
    EXPECT_EQ(driver_.Control(), 0x301u);
}

// -------------------------------------------------------------- version box

const wchar_t kProductKey[] = L"Software\\Norvale\\Powerkeep";

class dialogVersionBox : public dialogRun {
protected:
    // Chooses the About entry and returns the text of the box it opens,
    // after checking the box's title and closing it.
    std::wstring About() {
        pktest::PostSysCommand(dlg_, 10000);
        HWND box = WaitForBox();
        EXPECT_TRUE(box) << "no version box";
        if (!box) return L"(no box)";
        std::wstring text = pktest::MessageBoxText(box);
        EXPECT_EQ(pktest::TextOf(box), L"T:STR_MSG_TITLE");
        CloseBox(box);
        return text;
    }
};

// What the box shows for what the installer left in the registry.
TEST_F(dialogVersionBox, ShowsTheInstalledVersion) {
    struct VersionCase {
        const char* name;
        bool key;
        DWORD type;  // REG_NONE: no "Version" value
        const wchar_t* value;
        const wchar_t* shown;
    };
    const VersionCase kCases[] = {
        {"string", true, REG_SZ, L"1.0.2.7", L"T:STR_MSG_VERSION 1.0.2.7"},
        {"expandable, unexpanded", true, REG_EXPAND_SZ, L"1.%X%", L"T:STR_MSG_VERSION 1.%X%"},
        {"empty string", true, REG_SZ, L"", L"T:STR_MSG_VERSION "},
        {"no value", true, REG_NONE, nullptr, L"T:STR_MSG_VERSION "},
        {"not a string", true, REG_DWORD, nullptr, L"T:STR_MSG_VERSION "},
        {"no key", false, REG_NONE, nullptr, L"T:STR_MSG_VERSION "},
    };
    ASSERT_TRUE(Open(L""));
    int checked = CheckedRadio(dlg_);
    for (const VersionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<pktest::TestRegKey> key;
        if (c.key) key.reset(new pktest::TestRegKey(kProductKey));
        if (c.type == REG_SZ || c.type == REG_EXPAND_SZ)
            key->SetString(L"Version", c.value, c.type);
        if (c.type == REG_DWORD) key->SetDword(L"Version", 0x01000207);
        EXPECT_EQ(About(), c.shown);
    }
    // The box leaves the dialog as it was.
    EXPECT_TRUE(IsWindowVisible(dlg_));
    EXPECT_EQ(CheckedRadio(dlg_), checked);
    EXPECT_TRUE(pktest::IsEnabled(dlg_, 1005));
    pktest::Click(dlg_, IDCANCEL);
    ExpectProgramEnds();
    EXPECT_TRUE(Writes().empty());
}

// The value is read when the entry is chosen, not when the dialog opened.
TEST_F(dialogVersionBox, ReadsTheValueAnewEachTime) {
    pktest::TestRegKey key(kProductKey);
    key.SetString(L"Version", L"1.0");
    ASSERT_TRUE(Open(L""));
    EXPECT_EQ(About(), L"T:STR_MSG_VERSION 1.0");
    key.SetString(L"Version", L"2.5");
    EXPECT_EQ(About(), L"T:STR_MSG_VERSION 2.5");
    key.Delete(L"Version");
    EXPECT_EQ(About(), L"T:STR_MSG_VERSION ");
    pktest::Click(dlg_, IDCANCEL);
    ExpectProgramEnds();
}

// Only the exact command value opens the box; the one after it still does.
TEST_F(dialogVersionBox, OtherSystemCommandsShowNothing) {
    ASSERT_TRUE(Open(L""));
    for (WPARAM command : {WPARAM(10001), WPARAM(10002), WPARAM(10000 + 0x10000)}) {
        pktest::PostSysCommand(dlg_, command);
        EXPECT_FALSE(WaitForBox(kQuietMs)) << "command " << command;
    }
    EXPECT_EQ(About(), L"T:STR_MSG_VERSION ");
    pktest::Click(dlg_, IDCANCEL);
    ExpectProgramEnds();
}

// Whole catalogue texts (511 characters) lose nothing; a registry value
// longer than the 259 characters held is cut.
TEST_F(dialogVersionBox, LongTextsAreKeptAndALongVersionIsCut) {
    const std::wstring lead(511, L'v');
    const std::wstring title(511, L't');
    std::wstring version;
    for (int i = 0; version.size() < 300; ++i) version += std::to_wstring(i % 10);
    pktest::TestRegKey key(kProductKey);
    ASSERT_TRUE(
        Open(L"", L"[MAIN]\r\nSTR_MSG_VERSION=" + lead + L"\r\nSTR_MSG_TITLE=" + title + L"\r\n"));

    struct CutCase {
        const char* name;
        std::wstring value;
        std::wstring shown;  // the version part of the box
    };
    const std::wstring x258(258, L'x');
    const CutCase kCuts[] = {
        {"plain", version, version.substr(0, 259)},
        // a character of two code units across the cut is dropped whole
        {"surrogate pair at the cut", x258 + L"\xD83D\xDD0C" + L"tail", x258},
        {"surrogate pair before the cut", x258.substr(1) + L"\xD83D\xDD0C" + L"tail",
         x258.substr(1) + L"\xD83D\xDD0C"},
    };
    for (const CutCase& c : kCuts) {
        SCOPED_TRACE(c.name);
        key.SetString(L"Version", c.value);
        pktest::PostSysCommand(dlg_, 10000);
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(pktest::MessageBoxText(box), lead + L" " + c.shown);
        EXPECT_EQ(pktest::TextOf(box), title);
        CloseBox(box);
    }
    pktest::Click(dlg_, IDCANCEL);
    ExpectProgramEnds();
}

}  // namespace
