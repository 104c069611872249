/*
 * Writes small INI catalogues byte by byte into a scratch folder and checks the texts that
 * CTextMgrA gives for their keys. In each test that uses the fixture's catalogue, the file is
 * written first and the reader is built after it. The cases cover line-break escapes, defaults for
 * what cannot be found, the 511-character limit, the life of a returned pointer and UTF-16 input.
 * Only the escape test has results that depend on the ANSI code page, so it checks the page first.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "TextMgrA.h"

namespace {

// The ANSI code page this run must have: 932 under the Japanese run, 1252 else.
void ExpectCodePageOfTheRun() {
    UINT want = pktest::ExpectedLangId() == 0x0411 ? 932 : 1252;
    ASSERT_EQ(GetACP(), want) << "LC_ALL did not give the expected code page";
}

class menuglotReader : public testing::Test {
protected:
    // The order of these three members matters: each initialiser uses the member declared before
    // it.
    pktest::ScratchDir dir_{L"textmgra"};
    std::wstring catalogueW_ = dir_ / L"SM.ini";
    std::string catalogue_ = std::string(catalogueW_.begin(), catalogueW_.end());  // ASCII path

    void WriteCatalogue(const std::string& body) {
        // The body must end with a line break, or "[Other]" would become part of its last value.
        pktest::WriteBytesFile(catalogueW_, "[SMLocalize]\r\n" + body + "[Other]\r\nK=other\r\n");
    }
};

// Values hold bytes; the double-byte column is what code page 932 gives, where
// 0x95 0x5C is one character whose trail byte equals a backslash.
TEST_F(menuglotReader, LineBreakEscapeStepsByCharacters) {
    ExpectCodePageOfTheRun();
    struct Case { const char* value; const char* singleByte; const char* doubleByte; };
    // In "\\r\\r\\n" the first pair has no "\n" behind it and stays; the next two become the
    // break. For 0x95 0x5C "r\n", page 1252 sees a backslash that starts an escape, while 932
    // skips both bytes as one character and finds none.
    const Case cases[] = {
        {"one\\r\\ntwo", "one\r\ntwo", "one\r\ntwo"},
        {"a\\r\\nb\\r\\nc", "a\r\nb\r\nc", "a\r\nb\r\nc"},
        {"end\\r\\n", "end\r\n", "end\r\n"},
        {"abc", "abc", "abc"},
        {"\\r\\n", "\r\n", "\r\n"},
        {"lone\\nkeeps", "lone\\nkeeps", "lone\\nkeeps"},
        {"x\\R\\Ny", "x\\R\\Ny", "x\\R\\Ny"},
        {"dbl\\\\r\\ny", "dbl\\\r\ny", "dbl\\\r\ny"},
        {"\\r\\r\\n", "\\r\r\n", "\\r\r\n"},
        {"\x95\x5cr\\n", "\x95\r\n", "\x95\x5cr\\n"},
        {"\x95\x5c\\r\\n", "\x95\x5c\r\n", "\x95\x5c\r\n"},
        {"\x95\x5cr\\n\\r\\n", "\x95\r\n\r\n", "\x95\x5cr\\n\r\n"},
    };
    // Chosen by the page in force, so each result is compared with the column that fits it.
    const bool doubleByte = GetACP() == 932;
    std::string body;
    for (size_t i = 0; i < ARRAYSIZE(cases); ++i)
        body += "K" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    WriteCatalogue(body);
    CTextMgrA reader(catalogue_.c_str(), "SMLocalize");
    ASSERT_TRUE(reader.IsReady());
    for (size_t i = 0; i < ARRAYSIZE(cases); ++i) {
        std::string key = "K" + std::to_string(i);
        EXPECT_EQ(std::string(reader.GetText(key.c_str(), nullptr)),
                  doubleByte ? cases[i].doubleByte : cases[i].singleByte)
            << "value " << testing::PrintToString(std::string(cases[i].value));
    }
}

TEST_F(menuglotReader, MissingKeysGiveTheDefault) {
    WriteCatalogue("A=alpha\r\n");
    CTextMgrA reader(catalogue_.c_str(), "SMLocalize");
    EXPECT_STREQ(reader.GetText("A", nullptr), "alpha");
    // A null default gives an empty string, not a null pointer.
    EXPECT_STREQ(reader.GetText("NOPE", nullptr), "");
    EXPECT_STREQ(reader.GetText("NOPE", "fallback"), "fallback");
    EXPECT_STREQ(reader.GetText("K", nullptr), "");  // another section's key

    CTextMgrA other(catalogue_.c_str(), "Other");
    EXPECT_STREQ(other.GetText("K", nullptr), "other");
    CTextMgrA gone((catalogue_ + ".absent").c_str(), "SMLocalize");
    EXPECT_STREQ(gone.GetText("A", nullptr), "");
    // A path that does not fit is dropped, not cut; nothing is read then.
    std::string longPath = "C:\\" + std::string(300, 'p') + ".ini";
    CTextMgrA tooLong(longPath.c_str(), "SMLocalize");
    // Even the caller's default is not returned here, unlike for a missing key.
    EXPECT_STREQ(tooLong.GetText("A", "unused"), "");
}

TEST_F(menuglotReader, LongValuesAreCutTo511AndFlagged) {
    struct Case { std::string value; std::string text; bool mayBeCut; };
    // A value of exactly 511 is complete yet flagged, as a full read looks the same as a cut one.
    // 506 characters plus a four-character escape make 510, which fits, and the text shrinks to
    // 508.
    const Case cases[] = {
        {std::string(600, 'w'), std::string(511, 'w'), true},
        {std::string(511, 'f'), std::string(511, 'f'), true},
        {std::string(510, 'e'), std::string(510, 'e'), false},
        // The escape straddles the cut: only its first two characters arrive.
        {std::string(509, 's') + "\\r\\n", std::string(509, 's') + "\\r", true},
        {std::string(506, 'z') + "\\r\\n", std::string(506, 'z') + "\r\n", false},
    };
    std::string body;
    for (size_t i = 0; i < ARRAYSIZE(cases); ++i)
        body += "K" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    WriteCatalogue(body);
    CTextMgrA reader(catalogue_.c_str(), "SMLocalize");
    for (size_t i = 0; i < ARRAYSIZE(cases); ++i) {
        std::string key = "K" + std::to_string(i);
        EXPECT_EQ(std::string(reader.GetText(key.c_str(), nullptr)), cases[i].text) << key;
        // The flag belongs to the latest GetText, so it is read before the next key.
        EXPECT_EQ(reader.LastTextMayBeCut(), cases[i].mayBeCut) << key;
    }
}

TEST_F(menuglotReader, EachTextReplacesThePreviousOne) {
    WriteCatalogue("A=first\r\nB=second\r\n");
    CTextMgrA reader(catalogue_.c_str(), "SMLocalize");
    LPCSTR first = reader.GetText("A", nullptr);
    LPCSTR second = reader.GetText("B", nullptr);
    // Compares addresses: both calls return the same buffer, so a caller must copy a text it wants
    // to keep.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "second");
}

TEST_F(menuglotReader, Utf16CatalogueReadsAsAnsi) {
    pktest::WriteUtf16File(catalogueW_, L"[SMLocalize]\r\nAppName=Powerkeep\r\nB=two\\r\\nlines\r\n");
    CTextMgrA reader(catalogue_.c_str(), "SMLocalize");
    EXPECT_STREQ(reader.GetText("AppName", nullptr), "Powerkeep");
    EXPECT_STREQ(reader.GetText("B", nullptr), "two\r\nlines");
}

}  // namespace
