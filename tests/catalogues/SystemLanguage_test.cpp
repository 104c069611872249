// Run once per system language by ctest (LC_ALL): the map leads the real
// system language to its catalogue, and the localizer's ANSI reader gets the
// Start-menu names intact in that language's code page.
#include <gtest/gtest.h>

#include <string>

#include "LanguageKey.h"
#include "ShippedLang.h"
#include "ShippedLangInstall.h"
#include "TestFiles.h"

namespace {

struct SystemLanguageCase {
    LANGID id;
    const wchar_t* folder;
    UINT codePage;  // the system's ANSI code page in that language
};

const SystemLanguageCase kLanguages[] = {
    {0x0409, L"English", 1252},        {0x0407, L"German", 1252},
    {0x040c, L"French", 1252},         {0x0c0a, L"Spanish", 1252},
    {0x0410, L"Italian", 1252},        {0x0416, L"PortugueseBR", 1252},
    {0x0413, L"Dutch", 1252},          {0x0415, L"Polish", 1250},
    {0x0419, L"Russian", 1251},        {0x0411, L"Japanese", 932},
    {0x0804, L"ChineseSimplified", 936}, {0x0404, L"ChineseTraditional", 950},
    {0x0412, L"Korean", 949},
};

class catalogueSystemLanguage : public testing::TestWithParam<std::wstring> {
protected:
    // The case of the language this run expects, after checking that the
    // system really runs in it.
    const SystemLanguageCase* Current() {
        LANGID expected = pktest::ExpectedLangId();
        if (expected == 0) expected = 0x0409;
        EXPECT_EQ(GetSystemDefaultLangID(), expected);
        for (const SystemLanguageCase& c : kLanguages)
            if (c.id == expected) {
                EXPECT_EQ(GetACP(), c.codePage);
                return &c;
            }
        ADD_FAILURE() << "no case for language " << expected;
        return nullptr;
    }
};

TEST_P(catalogueSystemLanguage, MapLeadsToTheLanguagesCatalogue) {
    const SystemLanguageCase* lang = Current();
    ASSERT_NE(lang, nullptr);
    ASSERT_FALSE(HasFailure());
    std::wstring folder =
        pkcat::ReadW(GetParam() + L"Language.ini", L"Folder", pktest::LanguageKey(GetSystemDefaultLangID()));
    EXPECT_EQ(folder, lang->folder);
    EXPECT_TRUE(pktest::FileExists(GetParam() + folder + L"\\PWKMSG.ini"));
}

// Every catalogue whose names this code page can hold, and always the
// language's own, reaches the ANSI reader byte for byte, without '?'.
TEST_P(catalogueSystemLanguage, AnsiReaderGivesTheStartMenuNamesUnchanged) {
    const SystemLanguageCase* lang = Current();
    ASSERT_NE(lang, nullptr);
    ASSERT_FALSE(HasFailure());
    for (const std::wstring& folder : pkcat::Folders()) {
        std::wstring file = GetParam() + folder + L"\\PWKMSG.ini";
        std::vector<std::wstring> keys = pkcat::KeysOf(file, L"SMLocalize");
        ASSERT_FALSE(keys.empty()) << testing::PrintToString(folder);
        for (const std::wstring& key : keys) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(folder) << " "
                                            << testing::PrintToString(key));
            std::wstring wide = pkcat::ReadW(file, L"SMLocalize", key);
            char ansi[1024];
            BOOL lost = FALSE;
            int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
                                        static_cast<int>(wide.size()), ansi, ARRAYSIZE(ansi), nullptr, &lost);
            if (folder == lang->folder) {
                EXPECT_FALSE(lost) << "code page " << GetACP() << " cannot hold it";
            }
            if (lost || n <= 0) continue;
            std::string read = pkcat::ReadA(file, "SMLocalize", std::string(key.begin(), key.end()));
            EXPECT_EQ(read, std::string(ansi, n));
            EXPECT_EQ(read.find('?'), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, catalogueSystemLanguage, testing::Values(pktest::ShippedLangDir()),
                         [](const auto&) { return std::string("lang"); });

}  // namespace
