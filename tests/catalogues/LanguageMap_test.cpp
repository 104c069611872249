// Language.ini leads every language we ship, in every region, to its
// catalogue, and lang/ holds nothing else that the build would ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LanguageKey.h"
#include "ShippedLang.h"
#include "ShippedLangInstall.h"
#include "TestFiles.h"

namespace {

// Region-specific locales the system knows, by language identifier.
std::vector<std::pair<LANGID, std::wstring>> SystemLocales() {
    std::vector<std::pair<LANGID, std::wstring>> locales;
    // The API takes a plain function pointer, so the lambda captures nothing and the vector
    // travels through the LPARAM. The enumeration finishes before the call returns, so a pointer
    // to the local is valid throughout.
    EnumSystemLocalesEx(
        [](LPWSTR name, DWORD, LPARAM p) -> BOOL {
            // LANGIDFROMLCID keeps the low 16 bits. 0x0407 has primary language 0x07 and
            // sublanguage 1 and is kept. 0x1000, given to a locale without an identifier of its
            // own, and 0, given on failure, both have primary language 0 and are dropped.
            LANGID id = LANGIDFROMLCID(LocaleNameToLCID(name, 0));
            // Neutral and custom locales have no identifier of their own.
            if (PRIMARYLANGID(id) != LANG_NEUTRAL && SUBLANGID(id) != SUBLANG_NEUTRAL)
                reinterpret_cast<std::vector<std::pair<LANGID, std::wstring>>*>(p)->emplace_back(id, name);
            return TRUE;
        },
        LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&locales), nullptr);
    return locales;
}

class catalogueLanguageOfFolder : public testing::TestWithParam<std::wstring> {};

TEST_P(catalogueLanguageOfFolder, EveryRegionOfTheLanguageLeadsHere) {
    int regions = 0;
    for (const auto& locale : SystemLocales()) {
        // FolderForLanguage picks the locales that belong to this folder, and the shipped map is
        // then asked about the same identifiers, so the two have to agree.
        if (pkcat::FolderForLanguage(locale.first) != GetParam()) continue;
        ++regions;
        EXPECT_EQ(pkcat::ReadW(pkcat::MapPath(), L"Folder", pktest::LanguageKey(locale.first)), GetParam())
            << testing::PrintToString(locale.second) << " " << testing::PrintToString(pktest::LanguageKey(locale.first));
    }
    // A folder that no system locale leads to would otherwise pass without one comparison.
    ASSERT_GT(regions, 0) << "the system knows no locale of this language";
}

INSTANTIATE_TEST_SUITE_P(Shipped, catalogueLanguageOfFolder, testing::ValuesIn(pkcat::Folders()),
                         [](const auto& info) { return pkcat::ParamName(info.param); });

// The parameter is the directory that holds the map. It must end in a separator, as file and
// folder names are appended directly.
class catalogueLanguageMap : public testing::TestWithParam<std::wstring> {
protected:
    std::wstring Map() const { return GetParam() + L"Language.ini"; }
};

TEST_P(catalogueLanguageMap, DefaultIsEnglish) {
    EXPECT_EQ(pkcat::ReadW(Map(), L"Folder", L"Default"), L"English");
}

TEST_P(catalogueLanguageMap, EveryKeyLeadsToACatalogueOfItsLanguage) {
    std::vector<std::wstring> keys = pkcat::KeysOf(Map(), L"Folder");
    ASSERT_FALSE(keys.empty());
    for (const std::wstring& key : keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        std::wstring folder = pkcat::ReadW(Map(), L"Folder", key);
        // An empty name would turn the path below into a PWKMSG.ini next to the map instead of in
        // a language folder.
        ASSERT_FALSE(folder.empty());
        DWORD attr = GetFileAttributesW((GetParam() + folder + L"\\PWKMSG.ini").c_str());
        // INVALID_FILE_ATTRIBUTES means the lookup failed; a directory with the catalogue's name
        // does not count either.
        EXPECT_TRUE(attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY))
            << "no catalogue in " << testing::PrintToString(folder);
        // Skipped only after its catalogue was checked. It is no number, yet wcstoul would read
        // its first four letters as 0xDEFA.
        if (key == L"Default") continue;
        // The program looks keys up as "0x%04x"; the reader ignores case, but
        // a key in any other form would never be asked for.
        LANGID id = static_cast<LANGID>(wcstoul(key.c_str(), nullptr, 16));
        // The key must survive the round trip: "0x040c" parses to 0x040C and is written back the
        // same, while "0x40c" or "0x040C" come back as "0x040c" and fail.
        ASSERT_EQ(pktest::LanguageKey(id), key) << "not in the form 0x%04x";
        EXPECT_EQ(folder, pkcat::FolderForLanguage(id));
    }
}

TEST_P(catalogueLanguageMap, FolderHoldsOnlyTheMapAndTheCatalogues) {
    std::vector<std::wstring> want = pkcat::Folders();
    want.push_back(L"Language.ini");
    std::vector<std::wstring> have = pkcat::ListFolder(GetParam());
    // Both lists are sorted so that the order of the directory listing does not matter; a missing
    // name fails as much as an extra one.
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);
    for (const std::wstring& folder : pkcat::Folders())
        EXPECT_EQ(pkcat::ListFolder(GetParam() + folder + L"\\"), std::vector<std::wstring>{L"PWKMSG.ini"})
            << testing::PrintToString(folder);
}

// A fixed name is given because test names cannot hold the separators of a path.
INSTANTIATE_TEST_SUITE_P(Shipped, catalogueLanguageMap, testing::Values(pktest::ShippedLangDir()),
                         [](const auto&) { return std::string("lang"); });

}  // namespace
