// Bad catalogue and language-map files: each has a clear outcome (a text,
// the empty text, or the fallback folder) and none makes the program crash,
// write past a buffer or touch the driver. The product's text sources are
// compiled into this test with stack canaries, and its new[] arrays end at a
// guard page (GuardedArrays.cpp), so an overrun ends the test at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueMessage.h"
#include "FindCatalogue.h"
#include "InputFiles.h"
#include "LanguageKey.h"
#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "TestFiles.h"
#include "TextMgr.h"
#include "UiProbe.h"
#include "UserThread.h"
#include "resource.h"

namespace {

using robust::Digits;
using robust::Utf16;

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

TEST(robustGuard, ArraysEndAtAPageThatCannotBeWritten) {
    WCHAR* text = new WCHAR[512];
    EXPECT_FALSE(IsBadWritePtr(text + 511, sizeof(WCHAR)));
    EXPECT_TRUE(IsBadWritePtr(text + 512, 1)) << "the guard page is missing";
    delete[] text;
}

// ------------------------------------------------------------ catalogue

struct TextCase {
    const char* name;
    std::string file;  // the catalogue's bytes
    std::wstring text;  // what GetText(L"K") gives
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

std::vector<TextCase> TextCases() {
    std::wstring escapes;
    while (escapes.size() < 10000) escapes += L"\\r\\n";
    // The first 511 characters are 127 escapes and "\r\" of the next one.
    std::wstring escapesCut;
    for (int i = 0; i < 127; ++i) escapesCut += L"\r\n";
    escapesCut += L"\\r\\";
    return {
        {"empty file", "", L""},
        {"binary garbage without a section", robust::Garbage(64 * 1024, 7), L""},
        {"key behind 10 MB of entries",
         "[MAIN]\r\n" + robust::Filler(robust::kTenMegabytes) + "K=found\r\n", L"found"},
        {"10 MB value", "[MAIN]\r\nK=" + std::string(robust::kTenMegabytes, 'v') + "\r\n",
         std::wstring(511, L'v')},
        {"UTF-16", Utf16(L"[MAIN]\r\nK=Caf\u00e9 \u65e5\u672c \U0001F50C\r\n"),
         L"Caf\u00e9 \u65e5\u672c \U0001F50C"},
        {"ANSI", "[MAIN]\r\nK=Caf\xe9 \xbd\r\n", L"Caf\u00e9 \u00bd"},
        {"510 characters", Utf16(L"[MAIN]\r\nK=" + Digits(510) + L"\r\n"), Digits(510)},
        {"511 characters", Utf16(L"[MAIN]\r\nK=" + Digits(511) + L"\r\n"), Digits(511)},
        {"512 characters", Utf16(L"[MAIN]\r\nK=" + Digits(512) + L"\r\n"), Digits(511)},
        {"10,000 characters", Utf16(L"[MAIN]\r\nK=" + Digits(10000) + L"\r\n"), Digits(511)},
        {"10,000 characters of escapes", Utf16(L"[MAIN]\r\nK=" + escapes + L"\r\n"), escapesCut},
    };
}

class robustCatalogue : public testing::TestWithParam<TextCase> {
protected:
    pktest::ScratchDir dir_{L"robustcat"};
};

TEST_P(robustCatalogue, GivesItsTextOrTheEmptyText) {
    std::wstring catalogue = dir_ / L"PWKMSG.ini";
    pktest::WriteBytesFile(catalogue, GetParam().file);
    CTextMgr mgr(catalogue.c_str(), L"MAIN");
    ASSERT_TRUE(mgr.IsReady());
    EXPECT_EQ(std::wstring(mgr.GetText(L"K")), GetParam().text);
    EXPECT_EQ(std::wstring(mgr.GetText(L"STR_MSG_TITLE")), L"");
}

INSTANTIATE_TEST_SUITE_P(Files, robustCatalogue, testing::ValuesIn(TextCases()));

TEST(robustCatalogueFile, AFolderInPlaceOfTheCatalogueGivesEmptyTexts) {
    pktest::ScratchDir dir(L"robustcatdir");
    pktest::MakeDirs(dir / L"PWKMSG.ini");
    CTextMgr mgr((dir / L"PWKMSG.ini").c_str(), L"MAIN");
    EXPECT_EQ(std::wstring(mgr.GetText(L"K")), L"");
}

// The message box copies both texts: 10,000 characters arrive as the 511
// that are read, in title and text alike.
TEST(robustCatalogueFile, MessageBoxWithTenThousandCharacterTexts) {
    pktest::ScratchDir dir(L"robustmsg");
    std::wstring catalogue = dir / L"PWKMSG.ini";
    pktest::WriteBytesFile(catalogue, Utf16(L"[MAIN]\r\nSTR_MSG_TITLE=" + Digits(10000) +
                                            L"\r\nLONG=" + std::wstring(10000, L'm') + L"\r\n"));
    g_pTextMgr = new CTextMgr(catalogue.c_str(), L"MAIN");
    auto boxes = pktest::PressOkOnEveryBox([] { ShowCatalogueMessage(nullptr, L"LONG"); });
    delete g_pTextMgr;
    g_pTextMgr = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Digits(511));
    EXPECT_EQ(boxes[0].text, std::wstring(511, L'm'));
}

// ------------------------------------------------------------ language map

// What FindCatalogueFileIn makes of a map. The catalogue lies in "Mine"
// (named by the language's key where a case uses it) and in "English"
// (named by Default).
struct MapCase {
    std::string name;
    std::string map;    // bytes of Language.ini
    std::wstring found;  // path below the base directory, empty: none found
};

class robustLanguageMap : public testing::Test {
protected:
    pktest::ScratchDir dir_{L"robustmap"};
    pktest::ScratchDir sibling_{L"robustsib"};

    void SetUp() override {
        for (const wchar_t* folder : {L"Mine", L"English"})
            pktest::WriteBytesFile(dir_ / (std::wstring(folder) + L"\\PWKMSG.ini"),
                                   Utf16(L"[MAIN]\r\nK=" + std::wstring(folder) + L"\r\n"));
        pktest::WriteBytesFile(sibling_ / L"Lang\\PWKMSG.ini", Utf16(L"[MAIN]\r\nK=Sibling\r\n"));
    }

    // The sibling scratch folder as seen from the base directory.
    std::wstring SiblingByDots() const {
        std::wstring s = sibling_.Path();
        s.pop_back();
        return L"..\\" + s.substr(s.find_last_of(L'\\') + 1) + L"\\Lang";
    }

    // Runs the lookup with a guard zone behind the 260-character output.
    std::wstring Find() {
        struct {
            WCHAR path[MAX_PATH];
            WCHAR guard[64];
        } out;
        wmemset(out.guard, L'#', ARRAYSIZE(out.guard));
        wcscpy(out.path, L"(untouched)");
        BOOL ok = FindCatalogueFileIn(dir_.Path().c_str(), L"PWKMSG.ini", out.path);
        EXPECT_EQ(std::wstring(out.guard, ARRAYSIZE(out.guard)), std::wstring(ARRAYSIZE(out.guard), L'#'))
            << "written past the path buffer";
        if (!ok) {
            EXPECT_STREQ(out.path, L"(untouched)") << "written although nothing was found";
            return L"";
        }
        EXPECT_EQ(std::wstring(out.path).compare(0, dir_.Path().size(), dir_.Path()), 0) << out.path;
        return std::wstring(out.path).substr(dir_.Path().size());
    }
};

TEST_F(robustLanguageMap, BadMapsFallBackOrFindNothing) {
    const std::string lang = Narrow(pktest::LanguageKey());
    const std::string defaultLine = "Default=English\r\n";
    auto withFolder = [&](const std::wstring& folder) {
        return Utf16(L"[Folder]\r\n" + pktest::LanguageKey() + L"=" + folder + L"\r\nDefault=English\r\n");
    };
    const std::wstring english = L"English\\PWKMSG.ini";
    const std::wstring mine = L"Mine\\PWKMSG.ini";
    const MapCase cases[] = {
        {"empty file", "", L""},
        {"binary garbage", robust::Garbage(64 * 1024, 11), L""},
        {"10 MB before the key", "[Folder]\r\n" + robust::Filler(robust::kTenMegabytes) + defaultLine, english},
        {"10 MB folder value", "[Folder]\r\n" + lang + "=" + std::string(robust::kTenMegabytes, 'f') + "\r\n" + defaultLine, english},
        {"UTF-16", withFolder(L"Mine"), mine},
        {"ANSI", "[Folder]\r\n" + lang + "=Mine\r\n" + defaultLine, mine},
        {"510 characters", withFolder(std::wstring(510, L'f')), english},
        {"511 characters", withFolder(std::wstring(511, L'f')), english},
        {"512 characters", withFolder(std::wstring(512, L'f')), english},
        {"10,000 characters", withFolder(std::wstring(10000, L'f')), english},
        // An absolute folder is joined behind the base directory like any
        // other value: the result names no file, and Default is used.
        {"absolute with drive", withFolder(dir_.Path() + L"Mine"), english},
        {"absolute with drive, Default too", Utf16(L"[Folder]\r\nDefault=" + dir_.Path() + L"English\r\n"), L""},
        {"rooted", withFolder(L"\\Mine"), L"\\Mine\\PWKMSG.ini"},
        // ".." reads a catalogue outside the base directory; that is only reading.
        {"dots to a sibling folder", withFolder(SiblingByDots()), SiblingByDots() + L"\\PWKMSG.ini"},
        {"dots past the root", withFolder(L"..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\Nowhere"), english},
        {"dots only", withFolder(L".."), english},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        pktest::WriteBytesFile(dir_ / L"Language.ini", c.map);
        EXPECT_EQ(Find(), c.found);
    }
}

// A candidate of exactly 259 characters is used; one more character and it
// is refused, not cut into another path.
TEST_F(robustLanguageMap, CandidatePathAtTheLimit) {
    const size_t fixed = dir_.Path().size() + 1 + wcslen(L"PWKMSG.ini");
    ASSERT_LT(MAX_PATH - 1 - fixed, 255u) << "the folder name would be too long for the file system";
    for (size_t extra : {size_t(0), size_t(1)}) {
        std::wstring folder(MAX_PATH - 1 - fixed + extra, L'L');
        SCOPED_TRACE(folder.size());
        pktest::WriteBytesFile(dir_ / (folder + L"\\PWKMSG.ini"), Utf16(L"[MAIN]\r\nK=Long\r\n"));
        // What the cut path would name.
        pktest::WriteBytesFile(dir_ / (folder + L"\\PWKMSG.in"), Utf16(L"[MAIN]\r\nK=Cut\r\n"));
        pktest::WriteBytesFile(dir_ / L"Language.ini",
                               Utf16(L"[Folder]\r\n" + pktest::LanguageKey() + L"=" + folder + L"\r\nDefault=English\r\n"));
        EXPECT_EQ(Find(), extra == 0 ? folder + L"\\PWKMSG.ini" : L"English\\PWKMSG.ini");
    }
}

// ------------------------------------------------------------ the program

// The real program on bad files: the dialog still opens with the current
// setting, shows what the files give, and leaving writes nothing.
struct RunCase {
    const char* name;
    std::string map;        // Language.ini; the catalogue lies in "Lang"
    std::string catalogue;
    const wchar_t* caption;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const std::string kMap = "[Folder]\r\nDefault=Lang\r\n";

const RunCase kRunCases[] = {
    {"empty catalogue", kMap, "", L""},
    {"garbage catalogue", kMap, robust::Garbage(64 * 1024, 3), L""},
    {"caption behind 10 MB", kMap,
     "[MAIN]\r\n" + robust::Filler(robust::kTenMegabytes) + "IDD_MAINDLG=Found\r\n", L"Found"},
    {"10,000-character caption", kMap, Utf16(L"[MAIN]\r\nIDD_MAINDLG=" + Digits(10000) + L"\r\n"),
     nullptr},
    {"garbage map", robust::Garbage(64 * 1024, 5), Utf16(L"[MAIN]\r\nIDD_MAINDLG=Unused\r\n"), L""},
    {"empty map", "", Utf16(L"[MAIN]\r\nIDD_MAINDLG=Unused\r\n"), L""},
};

class robustCatalogueRun : public testing::TestWithParam<RunCase> {};

TEST_P(robustCatalogueRun, DialogOpensAndLeavingWritesNothing) {
    const RunCase& c = GetParam();
    pktest::SimDriverInstall drv;
    pktest::InstalledProgram prog(L"");
    pktest::WriteBytesFile(prog.Dir() + L"Language.ini", c.map);
    pktest::WriteBytesFile(prog.Dir() + L"Lang\\PWKMSG.ini", c.catalogue);
    ASSERT_TRUE(prog.Start(L""));
    HWND dlg = pktest::WaitForWindow(prog.Pid(), 30000);
    ASSERT_TRUE(dlg) << "no dialog";
    EXPECT_EQ(pktest::TextOf(dlg), c.caption ? std::wstring(c.caption) : Digits(511));
    EXPECT_TRUE(pktest::IsChecked(dlg, IDC_RADIO3_ENABLE_ONLY_AC)) << "the current setting is not shown";
    pktest::Click(dlg, IDCANCEL);
    EXPECT_EQ(prog.WaitExit(30000), 0u);
    EXPECT_EQ(drv.LogText().find("SetPowerkeepControl"), std::string::npos);
    EXPECT_EQ(drv.Control(), 0x305u);
}

INSTANTIATE_TEST_SUITE_P(Files, robustCatalogueRun, testing::ValuesIn(kRunCases));

}  // namespace
