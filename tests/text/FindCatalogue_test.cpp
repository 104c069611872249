/*
 * Checks how a catalogue file is chosen through the [Folder] map in Language.ini: first the folder
 * listed for the system's language, then the one under Default. The fixture builds the map and the
 * catalogues in a scratch directory, and Find runs the search there. The last two tests cover the
 * search beside the program and the choice under different system languages.
 */
#include <gtest/gtest.h>

#include <string>

#include "FindCatalogue.h"
#include "LanguageKey.h"
#include "TestFiles.h"

namespace {

class textFindCatalogue : public testing::Test {
protected:
    pktest::ScratchDir dir_{L"findcat"};

    void Map(const std::wstring& lines) {
        pktest::WriteUtf16File(dir_ / L"Language.ini", L"[Folder]\r\n" + lines);
    }
    void Catalog(const std::wstring& folder) {
        pktest::WriteUtf16File(dir_ / (folder + L"\\PWKMSG.ini"), L"[MAIN]\r\nA=" + folder + L"\r\n");
    }
    // The found path, or "(none)"; the output buffer must stay untouched then.
    std::wstring Find() {
        wchar_t out[MAX_PATH] = L"(none)";
        BOOL ok = FindCatalogueFileIn(dir_.Path().c_str(), L"PWKMSG.ini", out);
        // The return value and the buffer must agree: success has to replace the marker text, and
        // failure has to leave it as it was.
        EXPECT_EQ(ok != FALSE, std::wstring(out) != L"(none)");
        return out;
    }
};

TEST_F(textFindCatalogue, LanguageFolderIsPreferredOverDefault) {
    Map(pktest::LanguageKey() + L"=Mine\r\nDefault=English\r\n");
    Catalog(L"Mine");
    Catalog(L"English");
    EXPECT_EQ(Find(), dir_ / L"Mine\\PWKMSG.ini");
}

TEST_F(textFindCatalogue, DefaultWhenTheLanguageFolderLacksTheCatalogue) {
    Map(pktest::LanguageKey() + L"=Mine\r\nDefault=English\r\n");
    // The folder exists but is empty, so finding the folder alone must not end the search.
    pktest::MakeDirs(dir_ / L"Mine");
    Catalog(L"English");
    EXPECT_EQ(Find(), dir_ / L"English\\PWKMSG.ini");
}

TEST_F(textFindCatalogue, DirectoryNamedLikeTheCatalogueIsRefused) {
    Map(pktest::LanguageKey() + L"=Mine\r\nDefault=English\r\n");
    // A directory takes the catalogue's name here, so a check for mere existence of the path would
    // wrongly accept it.
    pktest::MakeDirs(dir_ / L"Mine\\PWKMSG.ini");
    Catalog(L"English");
    EXPECT_EQ(Find(), dir_ / L"English\\PWKMSG.ini");
}

TEST_F(textFindCatalogue, DefaultWhenTheLanguageHasNoKeyOrAnEmptyValue) {
    Catalog(L"English");
    Map(L"0x0001=Other\r\nDefault=English\r\n");
    EXPECT_EQ(Find(), dir_ / L"English\\PWKMSG.ini");
    // The new map replaces the first one. A key with an empty value must count as no key, not as a
    // catalogue directly in the base directory.
    Map(pktest::LanguageKey() + L"=\r\nDefault=English\r\n");
    EXPECT_EQ(Find(), dir_ / L"English\\PWKMSG.ini");
}

// The map changes step by step while no catalogue is ever written, so each way of ending without a
// result is passed through.
TEST_F(textFindCatalogue, NothingFound) {
    EXPECT_EQ(Find(), L"(none)");  // no Language.ini at all
    Map(L"Default=\r\n");
    EXPECT_EQ(Find(), L"(none)");
    Map(pktest::LanguageKey() + L"=Mine\r\n");  // folder without catalogue, no Default
    EXPECT_EQ(Find(), L"(none)");
    Map(L"Default=Nowhere\r\n");
    EXPECT_EQ(Find(), L"(none)");
}

TEST_F(textFindCatalogue, CandidateLongerThanAPathIsRefusedNotCut) {
    // 250 characters, a backslash and the 10 of PWKMSG.ini make 261, already more than MAX_PATH
    // (260 with the terminator) before the scratch directory is added. The search must go on to
    // Default.
    std::wstring deep(250, L'd');
    Map(pktest::LanguageKey() + L"=" + deep + L"\r\nDefault=English\r\n");
    Catalog(L"English");
    EXPECT_EQ(Find(), dir_ / L"English\\PWKMSG.ini");
}

TEST(textFindCatalogueOwnDir, UsesTheProgramsDirectory) {
    // Run from the test executable: its folder has no Language.ini.
    std::wstring map = pktest::ExeDir() + L"Language.ini";
    // A map left beside the test executable would make the expected failure meaningless, so the
    // test stops here.
    ASSERT_FALSE(pktest::FileExists(map));
    wchar_t out[MAX_PATH] = L"(none)";
    EXPECT_FALSE(FindCatalogueFile(L"PWKMSG.ini", out));
    EXPECT_STREQ(out, L"(none)");
}

// Run once per language by ctest (LC_ALL); the map knows several languages.
TEST(textSystemLanguage, PicksTheFolderOfTheSystemLanguage) {
    LANGID expected = pktest::ExpectedLangId();
    // With no language expected, US English (0x0409) is assumed. The map below has no key for it,
    // so that run takes the Default folder.
    if (expected == 0) expected = 0x0409;
    ASSERT_EQ(GetSystemDefaultLangID(), expected);

    pktest::ScratchDir dir(L"syslang");
    pktest::WriteUtf16File(dir / L"Language.ini",
                           L"[Folder]\r\n0x0407=German\r\n0x0411=Japanese\r\n0x040c=French\r\n"
                           L"0x0404=ChineseTraditional\r\nDefault=English\r\n");
    const wchar_t* folders[] = {L"German", L"Japanese", L"French", L"ChineseTraditional",
                                L"English"};
    // Every folder gets a catalogue, so only the language decides which one is found.
    for (const wchar_t* f : folders)
        pktest::WriteUtf16File(dir / (std::wstring(f) + L"\\PWKMSG.ini"), L"[MAIN]\r\n");

    std::wstring want = L"English";
    if (expected == 0x0407) want = L"German";
    if (expected == 0x0411) want = L"Japanese";
    if (expected == 0x040c) want = L"French";
    if (expected == 0x0404) want = L"ChineseTraditional";
    wchar_t out[MAX_PATH] = L"";
    ASSERT_TRUE(FindCatalogueFileIn(dir.Path().c_str(), L"PWKMSG.ini", out));
    EXPECT_EQ(std::wstring(out), dir / (want + L"\\PWKMSG.ini"));
}

}  // namespace
