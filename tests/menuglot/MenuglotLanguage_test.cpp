// Cases that depend on the system's default language and its code page; ctest
// runs them once more under German (0x0407) and Japanese (0x0411, code page 932).
#include <gtest/gtest.h>

#include "StartMenuFixture.h"

namespace {

using mgtest::Entries;
using mgtest::Pair;

class menuglotLanguage : public mgtest::StartMenuTest {
protected:
    void SetUp() override {
        mgtest::StartMenuTest::SetUp();
        LANGID expected = pktest::ExpectedLangId() ? pktest::ExpectedLangId() : 0x0409;
        ASSERT_EQ(GetSystemDefaultLangID(), expected) << "LC_ALL did not give the expected language";
        ASSERT_EQ(GetACP(), expected == 0x0411 ? 932u : 1252u);
    }
};

// The entries bear the names an English translation gave them; the restore
// reads the catalogue of the language it runs under.
TEST_F(menuglotLanguage, RestoreUsesTheCatalogueOfTheSystemLanguage) {
    Map("0x0407=German\r\nDefault=English\r\n");
    Catalogue("English", AppLine() + Pair(0, "Powerkeep.lnk", "Powerkeep Settings.lnk") +
                             Pair(1, "Readme.txt", "Read me first.txt") + Pair(2, "Tools", "Extras"));
    Catalogue("German", AppLine() + Pair(0, "Powerkeep.lnk", "Powerkeep Einstellungen.lnk") +
                            Pair(1, "Readme.txt", "Liesmich.txt") + Pair(2, "Tools", "Extras"));
    Make({"Powerkeep Settings.lnk", "Read me first.txt", "Extras\\"});

    EXPECT_EQ(Restore(), 1);
    Entries after = GetSystemDefaultLangID() == 0x0407
                        ? Entries{{"Powerkeep Settings.lnk", "Powerkeep Settings.lnk"},
                                  {"Read me first.txt", "Read me first.txt"},
                                  {"Tools", "<dir>"}}
                        : Entries{{"Powerkeep.lnk", "Powerkeep Settings.lnk"},
                                  {"Readme.txt", "Read me first.txt"},
                                  {"Tools", "<dir>"}};
    EXPECT_EQ(List(), after);
}

// 0x95 0x5C is one character in code page 932 whose trail byte equals a
// backslash; elsewhere the second byte is a backslash of its own.
TEST_F(menuglotLanguage, DoubleByteNames) {
    const std::string local = "\x95\x5c\x8e\xa6.lnk";
    Map("Default=English\r\n");
    Catalogue("English", AppLine() + Pair(0, "a.lnk", local) + Pair(1, "b.lnk", "beta.lnk"));
    Make({"a.lnk", "b.lnk"});
    const bool doubleByte = GetACP() == 932;

    EXPECT_EQ(Translate(), 1);
    Entries translated = doubleByte ? Entries{{local, "a.lnk"}, {"beta.lnk", "b.lnk"}}
                                    : Entries{{"a.lnk", "a.lnk"}, {"beta.lnk", "b.lnk"}};
    EXPECT_EQ(List(), translated);
    if (doubleByte) {
        EXPECT_EQ(mgtest::Wide(local), L"\x8868\x793a.lnk");
    } else {
        EXPECT_FALSE(pktest::FileExists(mgtest::Wide(appDir_ + "\\\x95")));
    }

    EXPECT_EQ(Restore(), 1);
    EXPECT_EQ(List(), (Entries{{"a.lnk", "a.lnk"}, {"b.lnk", "b.lnk"}}));
}

}  // namespace
