// Menuglot.dll (the x64 build, loaded as the installer loads it) on bad
// language maps and catalogues, on a catalogue of a thousand entries, and
// in an application folder whose path fills the 260-character buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFiles.h"
#include "StartMenuFixture.h"

namespace {

using mgtest::Entries;
using mgtest::Pair;

class robustMenuglot : public mgtest::StartMenuTest {
protected:
    // The ".." case reaches this folder only while it and install_ share a parent folder.
    pktest::ScratchDir sibling_{L"robustmgsib"};

    void WriteMap(const std::string& bytes) {
        pktest::WriteBytesFile(mgtest::Wide(install_ + "Language.ini"), bytes);
    }
    // Takes the file's raw bytes, so the caller supplies the "[SMLocalize]" line too; the tests
    // below hand Catalogue their entries without it.
    void WriteCatalogue(const std::string& folder, const std::string& bytes) {
        pktest::WriteBytesFile(mgtest::Wide(install_ + folder + "\\SM.ini"), bytes);
    }
};

// What the exports make of bad files: 0 and nothing renamed where the map or
// the catalogue gives nothing usable, else the usable entries renamed.
TEST_F(robustMenuglot, BadMapsAndCatalogues) {
    // The section line is 14 characters with its CR LF. The 10 MB row cuts it off with substr(14)
    // and puts it before the filler, so the entries still belong to that one section.
    const std::string good = "[SMLocalize]\r\n" + AppLine() + Pair(0, "a.lnk", "alpha.lnk") +
                             Pair(1, "b.lnk", "beta.lnk");
    const std::string defaultMap = "[Folder]\r\nDefault=English\r\n";
    std::string leaf = mgtest::Narrow(sibling_.Path());
    // Path() ends in a backslash; without dropping it the search below would find that one and
    // give an empty leaf. "C:\T\sib\" becomes "C:\T\sib", then "..\sib".
    leaf.pop_back();
    const std::string sibling = "..\\" + leaf.substr(leaf.find_last_of('\\') + 1);
    struct Case {
        std::string name;
        std::string map;
        std::string catalogue;  // in English\SM.ini
        int result;
        // Maps the name found afterwards to the name the file was made under, so {"alpha.lnk",
        // "a.lnk"} is a rename.
        Entries after;
    };
    const Entries unchanged = {{"a.lnk", "a.lnk"}, {"b.lnk", "b.lnk"}};
    const Entries renamed = {{"alpha.lnk", "a.lnk"}, {"beta.lnk", "b.lnk"}};
    const Entries secondOnly = {{"a.lnk", "a.lnk"}, {"beta.lnk", "b.lnk"}};
    // Only the first entry gets the long name. The second is ordinary and must still be renamed,
    // which shows that a refused entry does not stop the ones after it, and the result stays 1.
    auto withName = [&](size_t n) {
        return "[SMLocalize]\r\n" + AppLine() + Pair(0, "a.lnk", std::string(n, 'n')) + Pair(1, "b.lnk", "beta.lnk");
    };
    auto withAppName = [&](size_t n) {
        return "[SMLocalize]\r\nAppName=" + std::string(n, 'p') + "\r\n" + Pair(0, "a.lnk", "alpha.lnk");
    };
    // The overlong value sits under the language's own key, with Default behind it: the expected
    // rename proves the fallback to English.
    auto withFolder = [&](const std::string& folder) {
        return "[Folder]\r\n" + LangKey() + "=" + folder + "\r\nDefault=English\r\n";
    };
    // In the ".." row each wrong reading leaves its own trace: following the path renames b.lnk to
    // beta.lnk, while dropping the ".." and using the local English folder renames a.lnk to
    // unused.lnk.
    const Case cases[] = {
        {"empty map", "", good, 0, unchanged},
        {"garbage map", robust::Garbage(64 * 1024, 13), good, 0, unchanged},
        {"10 MB map", "[Folder]\r\n" + robust::Filler(robust::kTenMegabytes) + "Default=English\r\n", good, 1, renamed},
        {"empty catalogue", defaultMap, "", 0, unchanged},
        {"garbage catalogue", defaultMap, robust::Garbage(64 * 1024, 17), 0, unchanged},
        {"10 MB catalogue", defaultMap, "[SMLocalize]\r\n" + robust::Filler(robust::kTenMegabytes) + good.substr(14), 1, renamed},
        {"name of 510 characters", defaultMap, withName(510), 1, secondOnly},
        {"name of 511 characters", defaultMap, withName(511), 1, secondOnly},
        {"name of 512 characters", defaultMap, withName(512), 1, secondOnly},
        {"name of 10,000 characters", defaultMap, withName(10000), 1, secondOnly},
        {"AppName of 510 characters", defaultMap, withAppName(510), 0, unchanged},
        {"AppName of 10,000 characters", defaultMap, withAppName(10000), 0, unchanged},
        {"folder value of 10,000 characters", withFolder(std::string(10000, 'f')), good, 1, renamed},
        {"absolute folder value", "[Folder]\r\nDefault=" + install_ + "English\r\n", good, 0, unchanged},
        {"folder value leading out by ..", "[Folder]\r\nDefault=" + sibling + "\\English\r\n",
         "[SMLocalize]\r\n" + AppLine() + Pair(0, "a.lnk", "unused.lnk"), 0, unchanged},
    };
    // The sibling's catalogue: what ".." would lead to; the folder value is
    // refused like an absolute one.
    pktest::WriteBytesFile(sibling_ / L"English\\SM.ini",
                           "[SMLocalize]\r\n" + AppLine() + Pair(0, "x.lnk", "unused.lnk") + Pair(1, "b.lnk", "beta.lnk"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the files are made, or renames left by one row could pass for the
        // result of the next.
        ASSERT_NO_FATAL_FAILURE(Reset());
        WriteMap(c.map);
        WriteCatalogue("English", c.catalogue);
        Make({"a.lnk", "b.lnk"});
        EXPECT_EQ(Translate(), c.result);
        EXPECT_EQ(List(), c.after);
    }
}

TEST_F(robustMenuglot, ThousandEntries) {
    const int kEntries = 1000;
    std::string pairs;
    std::vector<std::string> bases;
    Entries translated;
    for (int n = 0; n < kEntries; ++n) {
        std::string base = "Entry " + std::to_string(n) + ".lnk";
        std::string local = "Eintrag " + std::to_string(n) + ".lnk";
        pairs += Pair(n, base, local);
        bases.push_back(base);
        // Keyed by the translated name, as List() reports it. The numbers are not padded, so
        // "Entry 1" also begins "Entry 10" and "Entry 100"; a match on the beginning alone would
        // mix them up.
        translated[local] = base;
    }
    WriteMap("[Folder]\r\nDefault=English\r\n");
    Catalogue("English", AppLine() + pairs);
    Make(bases);

    EXPECT_EQ(Translate(), 1);
    EXPECT_EQ(List(), translated);
    EXPECT_EQ(Restore(), 1);
    EXPECT_EQ(List(), Fresh(bases));
}

// An application folder of 257 characters: a one-character name makes a
// path of 259 and is renamed; a name of two would need 260 and is refused.
TEST_F(robustMenuglot, AppFolderPathAtTheLimit) {
    const size_t folderLength = MAX_PATH - 3;
    // With an appDir_ of 80 characters this gives 257 - 80 - 1 = 176. Were appDir_ longer than
    // 256, the unsigned subtraction would wrap to a huge value, which the check below also catches
    // before the string is built.
    const size_t room = folderLength - appDir_.size() - 1;  // for "\<deep>"
    ASSERT_LT(room, 255u) << "the Programs folder is too short for this test";
    const std::string deep = std::string(room, 'd');
    const std::string folder = appDir_ + "\\" + deep;
    ASSERT_EQ(folder.size(), folderLength);
    pktest::MakeDirs(mgtest::Wide(folder));
    ASSERT_TRUE(pktest::FileExists(mgtest::Wide(folder))) << "cannot create the deep folder";

    WriteMap("[Folder]\r\nDefault=English\r\n");
    // AppName carries a subfolder here, which leads the translation into the deep folder. The
    // refused entry stands between two that fit, so "f" appears only if the work goes on after the
    // refusal.
    Catalogue("English", "AppName=" + appName_ + "\\" + deep + "\r\n" + Pair(0, "a", "b") +
                             Pair(1, "cc", "dd") + Pair(2, "e", "f"));
    Make({"a", "cc", "e"}, folder);
    EXPECT_EQ(Translate(), 1);
    EXPECT_EQ(List(folder), (Entries{{"b", "a"}, {"cc", "cc"}, {"f", "e"}}));
    EXPECT_EQ(Restore(), 1);
    // "cc" kept its name throughout, so restoring must leave it alone while undoing its two
    // neighbours.
    EXPECT_EQ(List(folder), (Entries{{"a", "a"}, {"cc", "cc"}, {"e", "e"}}));
}

}  // namespace
