// Menuglot.dll (the x64 build beside the test) called as the installer
// calls it, with lang\ of the source tree as its install directory, under
// the system language of the run: the entries the shipped catalogue names
// get that language's names and their base names back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LanguageUnderTest.h"
#include "ShippedLangInstall.h"
#include "StartMenuFixture.h"

namespace {

// Entry name to the base name it was created under.
using Names = std::map<std::wstring, std::wstring>;

class languageStartMenu : public mgtest::StartMenuTest {
protected:
    void SetUp() override {
        mgtest::StartMenuTest::SetUp();
        ASSERT_FALSE(HasFailure());
        lang_ = pktest::CurrentLanguage();
    }

    std::wstring Read(const std::wstring& key) const {
        return pkcat::ReadW(lang_.catalogue, L"SMLocalize", key);
    }

    // Each file holds the name it was created under.
    static void Create(const std::wstring& dir, const std::wstring& name) {
        pktest::WriteUtf16File(dir + L"\\" + name, name);
    }

    static Names List(const std::wstring& dir) {
        Names names;
        for (const std::wstring& name : pkcat::ListFolder(dir + L"\\")) {
            std::string bytes = pktest::ReadBytesFile(dir + L"\\" + name);
            names[name] = bytes.size() < 2 ? L"" : std::wstring(
                reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        }
        return names;
    }

    pktest::LanguageUnderTest lang_;
};

TEST_F(languageStartMenu, ShippedEntriesGetTheLanguagesNamesAndBack) {
    ASSERT_FALSE(HasFailure());
    const std::wstring app = Read(L"AppName");
    ASSERT_FALSE(app.empty());
    std::vector<std::pair<std::wstring, std::wstring>> entries;  // base, localized
    for (int n = 0;; ++n) {
        std::wstring base = Read(L"BaseName" + std::to_wstring(n));
        std::wstring local = Read(L"LocalName" + std::to_wstring(n));
        if (base.empty() || local.empty()) break;
        entries.emplace_back(base, local);
    }
    ASSERT_FALSE(entries.empty());

    // The application folder the installer made, with its entries and one
    // entry of the user's that no catalogue names.
    const std::wstring dir = mgtest::Wide(programs_) + L"\\" + app;
    ASSERT_FALSE(pktest::FileExists(dir)) << "left over: " << testing::PrintToString(dir);
    RemoveLater(programs_ + "\\" + mgtest::Narrow(app));
    pktest::MakeDirs(dir);
    const std::wstring own = L"Notes.txt";
    Names base = {{own, own}}, local = {{own, own}};
    for (const auto& e : entries) {
        Create(dir, e.first);
        base[e.first] = e.first;
        local[e.second] = e.first;
    }
    Create(dir, own);
    ASSERT_EQ(List(dir), base);

    const std::string install = mgtest::Narrow(pktest::ShippedLangDir());
    EXPECT_EQ(Call(translate_, install, "PWKMSG.ini"), 1);
    EXPECT_EQ(List(dir), local);
    EXPECT_EQ(Call(restore_, install, "PWKMSG.ini"), 1);
    EXPECT_EQ(List(dir), base);
}

}  // namespace
