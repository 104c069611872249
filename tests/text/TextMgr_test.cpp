/*
 * Pins down how CTextMgr reads catalogue values: the line break escape, empty text for whatever is
 * missing, the length limit and the single result buffer. The fixture writes a catalogue with a
 * [MAIN] section filled by the test and a fixed [OTHER] section after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "TextMgr.h"

namespace {

class textMgr : public testing::Test {
protected:
    pktest::ScratchDir dir_{L"textmgr"};
    // Built from dir_, so it must stay declared after it: members are initialized in the order of
    // declaration.
    std::wstring catalog_ = dir_ / L"PWKMSG.ini";

    void WriteCatalog(const std::wstring& body) {
        pktest::WriteUtf16File(catalog_, L"[MAIN]\r\n" + body + L"[OTHER]\r\nK=other section\r\n");
    }
};

// Only the exact lower-case four characters \r\n turn into a line break. A backslash before them
// does not protect them: dbl\\r\ny becomes dbl\, a line break and y. In \r\r\n the first \r stays
// as text and the rest is converted.
TEST_F(textMgr, LineBreakEscape) {
    struct Case { const wchar_t* value; const wchar_t* text; };
    const Case cases[] = {
        {L"one\\r\\ntwo", L"one\r\ntwo"},
        {L"a\\r\\nb\\r\\nc", L"a\r\nb\r\nc"},
        {L"end\\r\\n", L"end\r\n"},
        {L"abc", L"abc"},
        {L"\\r\\n", L"\r\n"},
        {L"lone\\nkeeps", L"lone\\nkeeps"},
        {L"x\\R\\Ny", L"x\\R\\Ny"},
        {L"dbl\\\\r\\ny", L"dbl\\\r\ny"},
        {L"\\r\\n\\r\\n", L"\r\n\r\n"},
        {L"\\r\\r\\n", L"\\r\r\n"},
    };
    std::wstring body;
    // Each case is stored under its index, K0, K1 and so on, and read back by the same key below.
    for (size_t i = 0; i < ARRAYSIZE(cases); ++i)
        body += L"K" + std::to_wstring(i) + L"=" + cases[i].value + L"\r\n";
    WriteCatalog(body);
    CTextMgr mgr(catalog_.c_str(), L"MAIN");
    ASSERT_TRUE(mgr.IsReady());
    for (size_t i = 0; i < ARRAYSIZE(cases); ++i)
        EXPECT_EQ(std::wstring(mgr.GetText((L"K" + std::to_wstring(i)).c_str())), cases[i].text)
            << "value " << testing::PrintToString(std::wstring(cases[i].value));
}

TEST_F(textMgr, MissingKeySectionAndCatalogueGiveEmptyText) {
    WriteCatalog(L"A=alpha\r\n");
    CTextMgr mgr(catalog_.c_str(), L"MAIN");
    EXPECT_STREQ(mgr.GetText(L"A"), L"alpha");
    EXPECT_STREQ(mgr.GetText(L"NOPE"), L"");
    // The section can be switched on a living manager: A then disappears and K, which only [OTHER]
    // holds, is found.
    mgr.SetSection(L"OTHER");
    EXPECT_STREQ(mgr.GetText(L"A"), L"");
    EXPECT_STREQ(mgr.GetText(L"K"), L"other section");

    CTextMgr none(L"", L"MAIN");
    EXPECT_STREQ(none.GetText(L"A"), L"");
    CTextMgr gone((dir_ / L"absent.ini").c_str(), L"MAIN");
    EXPECT_STREQ(gone.GetText(L"A"), L"");
}

// The cut comes before the expansion. STRADDLE has 509 + 4 = 513 characters, so 511 leave a bare
// \r that stays as text. FITS has 507 + 4 = 511, is read whole and shrinks to 509 once the escape
// becomes two characters.
TEST_F(textMgr, LongValuesAreCutTo511ThenExpanded) {
    std::wstring v600(600, L'w');
    std::wstring v509 = std::wstring(509, L'e');
    // The escape straddles the cut at 511: only its first two characters are read.
    std::wstring straddle = std::wstring(509, L's') + L"\\r\\n";
    std::wstring v507 = std::wstring(507, L'z') + L"\\r\\n";
    WriteCatalog(L"LONG=" + v600 + L"\r\nEDGE=" + v509 + L"\r\nSTRADDLE=" + straddle +
                 L"\r\nFITS=" + v507 + L"\r\n");
    CTextMgr mgr(catalog_.c_str(), L"MAIN");
    EXPECT_EQ(std::wstring(mgr.GetText(L"LONG")), std::wstring(511, L'w'));
    EXPECT_EQ(std::wstring(mgr.GetText(L"EDGE")), v509);
    EXPECT_EQ(std::wstring(mgr.GetText(L"STRADDLE")), std::wstring(509, L's') + L"\\r");
    EXPECT_EQ(std::wstring(mgr.GetText(L"FITS")), std::wstring(507, L'z') + L"\r\n");
}

TEST_F(textMgr, EachTextReplacesThePreviousOne) {
    WriteCatalog(L"STR_MSG_TITLE=Title\r\nSTR_MSG_X=Message\r\n");
    CTextMgr mgr(catalog_.c_str(), L"MAIN");
    LPCWSTR title = mgr.GetText(L"STR_MSG_TITLE");
    LPCWSTR message = mgr.GetText(L"STR_MSG_X");
    // The second GetText overwrites what the first pointer shows, so a caller that needs two texts
    // at once must copy the first.
    EXPECT_EQ(title, message);  // one buffer
    EXPECT_STREQ(title, L"Message");
}

TEST_F(textMgr, PathThatDoesNotFitIsNotCut) {
    // The path has 3 + 300 + 4 = 307 characters, more than MAX_PATH allows.
    std::wstring longPath = L"C:\\" + std::wstring(300, L'p') + L".ini";
    CTextMgr mgr(longPath.c_str(), L"MAIN");
    EXPECT_STREQ(mgr.GetText(L"A"), L"");
}

}  // namespace
