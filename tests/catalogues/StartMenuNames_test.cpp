// Section "SMLocalize": the Start-menu folder and the names its entries get
// in each language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedLang.h"

namespace {

// Both names are kept as stored, with line-break escapes not yet expanded.
struct Entry {
    std::wstring base, local;
};

// The entries as the localizer walks them: pairs from 0 up to the first gap.
std::vector<Entry> EntriesOf(const std::wstring& file) {
    std::vector<Entry> entries;
    // The only way out is a pair with either half missing or empty. With pair 0 complete and
    // LocalName1 missing, the result is one entry, even if pair 2 exists.
    for (int n = 0;; ++n) {
        std::wstring num = std::to_wstring(n);
        Entry e{pkcat::ReadW(file, L"SMLocalize", L"BaseName" + num),
                pkcat::ReadW(file, L"SMLocalize", L"LocalName" + num)};
        if (e.base.empty() || e.local.empty()) return entries;
        entries.push_back(e);
    }
}

// Why a name cannot be a file name in a Start-menu folder; empty when it can.
std::wstring NameFault(const std::wstring& name) {
    if (name.empty()) return L"empty";
    if (name.size() > 259) return L"longer than 259 characters";
    for (wchar_t c : name) {
        if (c < 0x20) return L"control character";
        if (std::wstring(L"\\/:*?\"<>|").find(c) != std::wstring::npos) return L"reserved character";
    }
    // back() relies on the empty name having been turned away at the top.
    if (name.back() == L'.' || name.back() == L' ') return L"ends with a dot or a blank";
    // The stem ends at the first dot, not the last, so "nul.tar.lnk" is tested as "nul". Without a
    // dot, find gives npos and the whole name is taken.
    std::wstring stem = name.substr(0, name.find(L'.'));
    // Changes the copy in place, so that the comparisons below match device names in any case.
    CharUpperW(&stem[0]);
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (const wchar_t* d : devices)
        if (stem == d) return L"device name";
    // Exactly four characters with a digit from 1 to 9: "COM1" is refused, "COM0" and "COM10" are
    // not.
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
        stem[3] >= L'1' && stem[3] <= L'9')
        return L"device name";
    return L"";
}

std::wstring Extension(const std::wstring& name) {
    size_t dot = name.rfind(L'.');
    // Includes the dot, so "a.b.lnk" gives ".lnk". Two names without a dot both give an empty text
    // and count as equal.
    return dot == std::wstring::npos ? L"" : name.substr(dot);
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
    // Compares ignoring case and without regard to the user's locale; -1 means the strings end at
    // their null. A failed call returns 0 and so counts as different.
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class catalogueStartMenuNames : public testing::TestWithParam<std::wstring> {
protected:
    std::wstring File() const { return pkcat::CataloguePath(GetParam()); }
};

TEST_P(catalogueStartMenuNames, FolderIsTheSameInEveryLanguage) {
    EXPECT_EQ(pkcat::ReadW(File(), L"SMLocalize", L"AppName"), L"Powerkeep");
}

TEST_P(catalogueStartMenuNames, EntriesHaveTheBaseNamesOfTheDefaultCatalogue) {
    std::vector<Entry> mine = EntriesOf(File());
    std::vector<Entry> reference = EntriesOf(pkcat::CataloguePath(L"English"));
    ASSERT_FALSE(reference.empty());
    // Fatal, because the loop below indexes both lists with the same n.
    ASSERT_EQ(mine.size(), reference.size());
    for (size_t n = 0; n < mine.size(); ++n)
        EXPECT_EQ(mine[n].base, reference[n].base) << "entry " << n;

    // A key beyond the walked pairs would never be reached.
    for (const std::wstring& key : pkcat::KeysOf(File(), L"SMLocalize")) {
        // With two entries the accepted keys are AppName, BaseName0, LocalName0, BaseName1 and
        // LocalName1. LocalName2 without its partner ends the walk and is reported here.
        bool known = key == L"AppName";
        for (size_t n = 0; n < mine.size(); ++n)
            known = known || key == L"BaseName" + std::to_wstring(n) ||
                    key == L"LocalName" + std::to_wstring(n);
        EXPECT_TRUE(known) << testing::PrintToString(key);
    }
}

TEST_P(catalogueStartMenuNames, LocalNamesAreValidDistinctFileNames) {
    std::vector<Entry> entries = EntriesOf(File());
    ASSERT_FALSE(entries.empty());
    std::wstring app = pkcat::ExpandLineBreaks(pkcat::ReadW(File(), L"SMLocalize", L"AppName"));
    EXPECT_EQ(NameFault(app), L"") << testing::PrintToString(app);
    for (size_t n = 0; n < entries.size(); ++n) {
        // Expanded first, so the checks judge the final text; a line break in it then shows up as
        // a control character.
        std::wstring base = pkcat::ExpandLineBreaks(entries[n].base);
        std::wstring local = pkcat::ExpandLineBreaks(entries[n].local);
        SCOPED_TRACE(testing::Message() << "entry " << n << " " << testing::PrintToString(local));
        EXPECT_EQ(NameFault(base), L"");
        EXPECT_EQ(NameFault(local), L"");
        // The shortcut stays a shortcut.
        EXPECT_TRUE(SameFileName(Extension(local), Extension(base)));
        // A rename onto another entry's name would fail or swap the two.
        for (size_t m = 0; m < entries.size(); ++m) {
            // Leaving out the entry itself lets a local name equal its own base name, as when a
            // language keeps the name untranslated.
            if (m == n) continue;
            EXPECT_FALSE(SameFileName(local, pkcat::ExpandLineBreaks(entries[m].local)))
                << "same as entry " << m;
            EXPECT_FALSE(SameFileName(local, pkcat::ExpandLineBreaks(entries[m].base)))
                << "base name of entry " << m;
        }
    }
}

// Each folder becomes a test of its own, so a failure names the catalogue it belongs to.
INSTANTIATE_TEST_SUITE_P(Shipped, catalogueStartMenuNames, testing::ValuesIn(pkcat::Folders()),
                         [](const auto& info) { return pkcat::ParamName(info.param); });

}  // namespace
