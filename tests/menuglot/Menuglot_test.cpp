/*
 * Checks the two exported calls that rename the entries of an application's Start menu folder to a
 * language's names and back. A case writes the folder map (Language.ini) and a catalogue, creates
 * entries, calls Translate or Restore, and compares the folder's listing with the expected one. An
 * entry's content keeps the name it was created under, so a listing shows both where an entry came
 * from and what it is called now. Tests that loop over cases clear the earlier entries first, so
 * that no case sees the leftovers of another. The result code and the listing are checked
 * separately, because a call can return 1 without having renamed anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartMenuFixture.h"

namespace {

using mgtest::Entries;
using mgtest::Pair;

// Adds one standard set of three entries to the fixture: two files and a folder. bases_, locals_
// and Pairs() describe the same entries in the same order and must be changed together. A trailing
// backslash in the two lists marks a folder for Make, while the catalogue names it without one.
class menuglot : public mgtest::StartMenuTest {
protected:
    // Replaces "%APP%", "%PROGRAMS%", "%APPLINE%" and "%PAIRS%" in text.
    std::string Fill(std::string text) const {
        // The closing percent sign keeps "%APP%" from matching the start of "%APPLINE%", so the
        // order of the fields does not matter for these two.
        const std::pair<std::string, std::string> fields[] = {
            {"%APPLINE%", AppLine()}, {"%PAIRS%", Pairs()}, {"%APP%", appName_},
            {"%PROGRAMS%", programs_}};
        for (const auto& field : fields) {
            // The search starts again from the front after each replacement, so a value must not
            // contain its own placeholder, or the loop would never end.
            for (size_t at; (at = text.find(field.first)) != std::string::npos;)
                text.replace(at, field.first.size(), field.second);
        }
        return text;
    }
    const std::vector<std::string> bases_ = {"Powerkeep.lnk", "Readme.txt", "Tools\\"};
    const std::vector<std::string> locals_ = {"Powerkeep Settings.lnk", "Read me first.txt",
                                              "Utilities\\"};
    std::string Pairs() const {
        return Pair(0, "Powerkeep.lnk", "Powerkeep Settings.lnk") +
               Pair(1, "Readme.txt", "Read me first.txt") + Pair(2, "Tools", "Utilities");
    }
    // Entries as they look after a translation: the contents stay with the entries.
    Entries Translated() const {
        Entries out;
        for (size_t i = 0; i < bases_.size(); ++i) {
            // Fresh gives the listing of newly made entries. Asked for a single base name it
            // yields one pair, whose content is then filed under the localized name: "Readme.txt"
            // becomes "Read me first.txt" with the content "Readme.txt", and "Tools\" becomes
            // "Utilities" with "<dir>".
            Entries one = Fresh({bases_[i]});
            std::string local = locals_[i];
            // A listing shows folders without the backslash that marks them for Make.
            if (local.back() == '\\') local.pop_back();
            out[local] = one.begin()->second;
        }
        return out;
    }
};

TEST_F(menuglot, TranslateAndRestoreRoundTrip) {
    Map("Default=English\r\n");
    Catalogue("English", AppLine() + Pairs());
    Make(bases_);

    EXPECT_EQ(Translate(), 1);
    EXPECT_EQ(List(), Translated());
    // By now the base names are gone, so no rename finds its source. The result is still 1 and the
    // translated names must stay as they are.
    EXPECT_EQ(Translate(), 1) << "a second translation in a row";
    EXPECT_EQ(List(), Translated());

    EXPECT_EQ(Restore(), 1);
    EXPECT_EQ(List(), Fresh(bases_));
    // The same holds for a second restore, which finds no localized names left.
    EXPECT_EQ(Restore(), 1);
    EXPECT_EQ(List(), Fresh(bases_));
}

// Result 0 means nothing was renamed; 1 only that the renames were tried.
TEST_F(menuglot, ResultWhenNothingCanBeRenamed) {
    struct Case {
        const char* what;
        const char* map;        // null: no Language.ini
        const char* catalogue;  // English\SM.ini; null: none
        bool restore;
        bool dropTrailingBackslash;
        int result;
    };
    // The rows with result 0 fail before any entry is tried: no map, no usable folder value, no
    // catalogue or no AppName. The rows with result 1 get as far as the list of entries and find
    // it empty at number 0, or find no application folder to rename in.
    const Case cases[] = {
        {"no Language.ini", nullptr, "%APPLINE%%PAIRS%", false, false, 0},
        {"no key for the language, no Default", "0x0001=English\r\n", "%APPLINE%%PAIRS%", false, false, 0},
        {"empty Default", "Default=\r\n", "%APPLINE%%PAIRS%", false, false, 0},
        {"Default folder without catalogue", "Default=Nowhere\r\n", "%APPLINE%%PAIRS%", false, false, 0},
        {"no catalogue at all", "Default=English\r\n", nullptr, false, false, 0},
        {"install directory without backslash", "Default=English\r\n", "%APPLINE%%PAIRS%", false, true, 0},
        {"AppName missing", "Default=English\r\n", "%PAIRS%", false, false, 0},
        {"AppName empty", "Default=English\r\n", "AppName=\r\n%PAIRS%", false, false, 0},
        {"AppName missing, restore", "Default=English\r\n", "%PAIRS%", true, false, 0},
        {"no BaseName0", "Default=English\r\n",
         "%APPLINE%LocalName0=Powerkeep Settings.lnk\r\nBaseName1=Readme.txt\r\nLocalName1=Read me first.txt\r\n",
         false, false, 1},
        {"no LocalName0, restore", "Default=English\r\n",
         "%APPLINE%BaseName0=Powerkeep.lnk\r\nBaseName1=Readme.txt\r\nLocalName1=Read me first.txt\r\n",
         true, false, 1},
        {"application folder missing", "Default=English\r\n",
         "AppName=%APP%-missing\r\n%PAIRS%", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Reset());
        if (c.map) Map(c.map);
        if (c.catalogue) Catalogue("English", Fill(c.catalogue));
        // A restore starts from the localized names. With base names in the folder it would have
        // nothing to rename, and the unchanged listing would prove nothing.
        const std::vector<std::string>& before = c.restore ? locals_ : bases_;
        Make(before);
        std::string install = install_;
        // File names are appended directly to the install directory, so without its last backslash
        // the map's path names a file that does not exist.
        if (c.dropTrailingBackslash) install.pop_back();

        EXPECT_EQ(Call(c.restore ? restore_ : translate_, install, "SM.ini"), c.result);
        EXPECT_EQ(List(), Fresh(before));
        // The call must not create the application folder that the catalogue names.
        EXPECT_FALSE(pktest::FileExists(mgtest::Wide(appDir_ + "-missing")));
    }
}

TEST_F(menuglot, MissingArgumentsRenameNothing) {
    Map("Default=English\r\n");
    Catalogue("English", AppLine() + Pairs());
    Make(bases_);
    // Map, catalogue and entries are all in place, so the missing argument alone accounts for the
    // result 0.
    EXPECT_EQ(mgtest::CallExport(translate_, nullptr, "SM.ini"), 0);
    EXPECT_EQ(mgtest::CallExport(translate_, install_.c_str(), nullptr), 0);
    EXPECT_EQ(mgtest::CallExport(restore_, nullptr, nullptr), 0);
    EXPECT_EQ(List(), Fresh(bases_));
}

// Which catalogue is used: the one of the language's folder when it is a file
// there, else Default's.
TEST_F(menuglot, CatalogueOfTheLanguageFolderOrDefault) {
    struct Case {
        const char* what;
        std::string map;
        std::vector<std::string> catalogues;   // folders holding SM.ini
        std::vector<std::string> directories;  // SM.ini made a folder here
        const char* used;
    };
    const std::string lang = LangKey();
    // "Mine\Other.ini" is there to make the language's folder exist without the catalogue in it.
    // "Mine\SM.ini" as a folder shows that a matching name is not enough: the catalogue has to be
    // a file.
    const Case cases[] = {
        {"language folder preferred", lang + "=Mine\r\nDefault=English\r\n", {"Mine", "English"}, {}, "Mine"},
        {"language folder lacks the catalogue", lang + "=Mine\r\nDefault=English\r\n", {"English"}, {"Mine\\Other.ini"}, "English"},
        {"a folder named like the catalogue", lang + "=Mine\r\nDefault=English\r\n", {"English"}, {"Mine\\SM.ini"}, "English"},
        {"empty language value", lang + "=\r\nDefault=English\r\n", {"Mine", "English"}, {}, "English"},
        {"only another language's key", "0x0001=Mine\r\nDefault=English\r\n", {"Mine", "English"}, {}, "English"},
        {"no Default", lang + "=Mine\r\n", {"Mine"}, {}, "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Reset());
        Map(c.map);
        for (const std::string& folder : c.catalogues)
            Catalogue(folder, AppLine() + Pair(0, "Powerkeep.lnk", "Powerkeep (" + folder + ").lnk"));
        // The whole path is made as folders, including a last part that looks like a file name.
        for (const std::string& folder : c.directories) pktest::MakeDirs(dir_ / mgtest::Wide(folder));
        Make({"Powerkeep.lnk"});

        EXPECT_EQ(Translate(), 1);
        // Each catalogue puts its own folder name into the localized name, so "Powerkeep
        // (Mine).lnk" tells that the one in Mine was read.
        EXPECT_EQ(List(), (Entries{{"Powerkeep (" + std::string(c.used) + ").lnk", "Powerkeep.lnk"}}));
    }
}

// The list of entries: in number order, up to the first missing or empty
// name; an entry whose rename fails leaves the others alone.
TEST_F(menuglot, EntryList) {
    struct Case {
        const char* what;
        bool restore;
        std::string pairs;
        std::vector<std::string> before;
        Entries after;
    };
    // The listings tell a list that ended from a rename that failed. With a gap at number 1, c.lnk
    // keeps its name although pair 2 is complete. With alpha.lnk already taken, a.lnk stays and
    // the taken file keeps its own content, yet b.lnk still becomes beta.lnk.
    const Case cases[] = {
        {"gap in the numbering", false,
         Pair(0, "a.lnk", "alpha.lnk") + Pair(2, "c.lnk", "gamma.lnk"),
         {"a.lnk", "b.lnk", "c.lnk"},
         {{"alpha.lnk", "a.lnk"}, {"b.lnk", "b.lnk"}, {"c.lnk", "c.lnk"}}},
        {"empty LocalName ends the list", false,
         Pair(0, "a.lnk", "alpha.lnk") + "BaseName1=b.lnk\r\nLocalName1=\r\n" + Pair(2, "c.lnk", "gamma.lnk"),
         {"a.lnk", "b.lnk", "c.lnk"},
         {{"alpha.lnk", "a.lnk"}, {"b.lnk", "b.lnk"}, {"c.lnk", "c.lnk"}}},
        {"empty BaseName ends the restore", true,
         Pair(0, "a.lnk", "alpha.lnk") + "BaseName1=\r\nLocalName1=beta.lnk\r\n" + Pair(2, "c.lnk", "gamma.lnk"),
         {"alpha.lnk", "beta.lnk", "gamma.lnk"},
         {{"a.lnk", "alpha.lnk"}, {"beta.lnk", "beta.lnk"}, {"gamma.lnk", "gamma.lnk"}}},
        {"target taken", false,
         Pair(0, "a.lnk", "alpha.lnk") + Pair(1, "b.lnk", "beta.lnk"),
         {"a.lnk", "b.lnk", "alpha.lnk"},
         {{"a.lnk", "a.lnk"}, {"alpha.lnk", "alpha.lnk"}, {"beta.lnk", "b.lnk"}}},
        {"target taken, restore", true,
         Pair(0, "a.lnk", "alpha.lnk") + Pair(1, "b.lnk", "beta.lnk"),
         {"alpha.lnk", "a.lnk", "beta.lnk"},
         {{"a.lnk", "a.lnk"}, {"alpha.lnk", "alpha.lnk"}, {"b.lnk", "beta.lnk"}}},
        {"two equal names", false,
         Pair(0, "a.lnk", "a.lnk") + Pair(1, "b.lnk", "beta.lnk"),
         {"a.lnk", "b.lnk"},
         {{"a.lnk", "a.lnk"}, {"beta.lnk", "b.lnk"}}},
        {"source missing", false,
         Pair(0, "gone.lnk", "went.lnk") + Pair(1, "b.lnk", "beta.lnk"),
         {"b.lnk"},
         {{"beta.lnk", "b.lnk"}}},
        // The escape gives CR LF, which no file name holds: that rename fails.
        {"escape in a name", false,
         Pair(0, "a.lnk", "two\\r\\nlines.lnk") + Pair(1, "b.lnk", "beta.lnk"),
         {"a.lnk", "b.lnk"},
         {{"a.lnk", "a.lnk"}, {"beta.lnk", "b.lnk"}}},
        {"file and folder alike", false,
         Pair(0, "Tools", "Werkzeuge") + Pair(1, "b.lnk", "beta.lnk"),
         {"Tools\\", "b.lnk"},
         {{"Werkzeuge", "<dir>"}, {"beta.lnk", "b.lnk"}}},
    };
    // The map is the same for all cases; a round replaces only the entries and the catalogue.
    Map("Default=English\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
        Catalogue("English", AppLine() + c.pairs);
        Make(c.before);
        EXPECT_EQ(c.restore ? Restore() : Translate(), 1);
        EXPECT_EQ(List(), c.after);
    }
}

// A name must stay inside the application folder; a refused entry is left
// as it is and the next one is still renamed.
TEST_F(menuglot, EntryNamesThatLeaveTheFolderAreRefused) {
    // This file lies beside the application folder, directly in the Programs folder, and its name
    // starts with the application's name to keep it apart from other entries there.
    const std::string outside = appName_ + "-outside.lnk";
    const std::vector<std::string> bad = HostileNames(outside);
    const std::string outsidePath = programs_ + "\\" + outside;
    // It is outside the folder that EmptyAppFolder clears, so its removal is arranged separately.
    RemoveLater(outsidePath);
    Map("Default=English\r\n");
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        // The previous round created this file for its second half. It has to go, or the check
        // that no entry was moved there would fail.
        pktest::RemoveTree(mgtest::Wide(outsidePath));
        ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
        Make({"a.lnk", "b.lnk", "Sub\\"});

        // As a target.
        Catalogue("English", AppLine() + Pair(0, "a.lnk", name) + Pair(1, "b.lnk", "beta.lnk"));
        // A refused name does not change the result: the list was processed, so it is 1.
        EXPECT_EQ(Translate(), 1);
        EXPECT_EQ(List(), (Entries{{"a.lnk", "a.lnk"}, {"beta.lnk", "b.lnk"}, {"Sub", "<dir>"}}));
        // Names that lead into a subfolder are refused too, so Sub must stay empty.
        EXPECT_EQ(List(appDir_ + "\\Sub"), Entries{});
        EXPECT_FALSE(pktest::FileExists(mgtest::Wide(outsidePath)));

        // As a source, with something there to take.
        Make({outside}, programs_);
        // With files in both places, a name that was wrongly accepted would find something to
        // move, and "taken.lnk" would show up in the listing.
        Make({"inner.lnk"}, appDir_ + "\\Sub");
        Catalogue("English", AppLine() + Pair(0, name, "taken.lnk") + Pair(1, "beta.lnk", "c.lnk"));
        EXPECT_EQ(Translate(), 1);
        // The first half left b.lnk as beta.lnk, and the second pair picks it up from there. So
        // c.lnk holds the content "b.lnk", which shows that the list went on after the refused
        // entry.
        EXPECT_EQ(List(), (Entries{{"a.lnk", "a.lnk"}, {"c.lnk", "b.lnk"}, {"Sub", "<dir>"}}));
        EXPECT_EQ(List(appDir_ + "\\Sub"), (Entries{{"inner.lnk", "inner.lnk"}}));
        EXPECT_TRUE(pktest::FileExists(mgtest::Wide(outsidePath)));
    }
}

// Language.ini's folder value must be a relative folder path below the
// install directory, like "AppName"; a refused one counts as missing, and
// "Default" is tried.
TEST_F(menuglot, FolderValueMustStayBelowTheInstallDirectory) {
    // Takes the last part of the install directory's path, without its final backslash:
    // "C:\t\inst\" gives "inst". The value "..\inst\Sub" then leads out of the install directory
    // and back to the same Sub.
    std::string last = install_.substr(0, install_.size() - 1);
    last = last.substr(last.find_last_of('\\') + 1);
    struct Case { std::string folder; const char* used; };
    // The refused values all lead to the existing Sub folder as well, so only the form of the
    // value can make the call fall back to English.
    const Case cases[] = {
        {"Sub", "Sub"},
        {"Sub\\..\\Sub", "English"},
        {".\\Sub", "English"},
        {"Sub\\", "English"},
        {"..\\" + last + "\\Sub", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_NO_FATAL_FAILURE(Reset());
        Map(LangKey() + "=" + c.folder + "\r\nDefault=English\r\n");
        Catalogue("Sub", AppLine() + Pair(0, "a.lnk", "Sub.lnk"));
        Catalogue("English", AppLine() + Pair(0, "a.lnk", "English.lnk"));
        Make({"a.lnk"});
        EXPECT_EQ(Translate(), 1);
        EXPECT_EQ(List(), (Entries{{std::string(c.used) + ".lnk", "a.lnk"}}));
    }
}

// "AppName" must be a relative folder path below the Programs folder. Each
// refused form here would otherwise reach the folder holding the entries.
TEST_F(menuglot, AppNameMustBeARelativeFolderPath) {
    struct Case { const char* appName; int result; };
    // Both slashes are accepted between folders. The refused forms have dot parts, an empty part,
    // a slash at either end, or a drive.
    const Case cases[] = {
        {"%APP%\\Sub", 1},
        {"%APP%/Sub", 1},
        {"%APP%\\Sub\\..\\Sub", 0},
        {"%APP%/Sub/../Sub", 0},
        {"%APP%\\.\\Sub", 0},
        {"%APP%\\\\Sub", 0},
        {"%APP%\\Sub\\", 0},
        {"\\%APP%\\Sub", 0},
        {"%PROGRAMS%\\%APP%\\Sub", 0},
        {"Z:%APP%\\Sub", 0},
        {"..\\Programs\\%APP%\\Sub", 0},
    };
    Map("Default=English\r\n");
    for (const Case& c : cases) {
        std::string appName = Fill(c.appName);
        SCOPED_TRACE(appName);
        ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
        // The entry lies in Sub, one level below the application folder, because the accepted
        // names lead there.
        Make({"Sub\\"});
        Make({"a.lnk"}, appDir_ + "\\Sub");
        Catalogue("English", "AppName=" + appName + "\r\n" + Pair(0, "a.lnk", "alpha.lnk"));
        EXPECT_EQ(Translate(), c.result);
        // A refused name gives 0 and must leave a.lnk alone; 1 comes with the rename.
        Entries after = c.result ? Entries{{"alpha.lnk", "a.lnk"}} : Entries{{"a.lnk", "a.lnk"}};
        EXPECT_EQ(List(appDir_ + "\\Sub"), after);
    }
}

// Every path is held in 260 characters: one that fits to the last character
// is used, one that would need one more is refused, never cut.
TEST_F(menuglot, EntryPathsAtTheLimit) {
    // MAX_PATH counts the terminating null, so 259 characters are usable, less the folder and one
    // backslash. A folder path of 100 characters leaves 259 - 101 = 158 for the name.
    const size_t room = MAX_PATH - 1 - (appDir_.size() + 1);  // longest name
    // A single name in the file system holds at most 255 characters, and the name that is one too
    // long must still be within that, so that only the path's length can refuse it.
    ASSERT_LT(room, 255u) << "the Programs folder is too short for this test";
    // The extension takes 4 characters: with room for 158 this is 154 + 4, a path of exactly 259.
    // The next name has one letter more and needs 260.
    const std::string fits = std::string(room - 4, 'n') + ".lnk";
    const std::string over = std::string(room - 3, 'o') + ".lnk";
    Map("Default=English\r\n");
    Make({"a.lnk", "b.lnk", "c.lnk"});
    Catalogue("English", AppLine() + Pair(0, "a.lnk", fits) + Pair(1, "b.lnk", over) +
                             Pair(2, "c.lnk", "gamma.lnk"));
    // The entry that is too long stands between two good ones, which shows that it is skipped
    // without ending the list.
    EXPECT_EQ(Translate(), 1);
    EXPECT_EQ(List(), (Entries{{fits, "a.lnk"}, {"b.lnk", "b.lnk"}, {"gamma.lnk", "c.lnk"}}));

    // Back again: the 259-character path now names the source.
    EXPECT_EQ(Restore(), 1);
    EXPECT_EQ(List(), (Entries{{"a.lnk", "a.lnk"}, {"b.lnk", "b.lnk"}, {"c.lnk", "c.lnk"}}));
}

TEST_F(menuglot, AppFolderPathAtTheLimit) {
    // The folder need not exist: the result says whether the path was usable.
    const size_t room = MAX_PATH - 1 - (programs_.size() + 1);
    struct Case { size_t length; int result; };
    // The lengths are those of the whole AppName: the last that fits, one more, and one that is
    // too long even without the Programs folder in front.
    const Case cases[] = {{room, 1}, {room + 1, 0}, {600, 0}};
    Map("Default=English\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Pads the name to exactly c.length: a name of 10 characters and a length of 200 give 10 +
        // 1 + 189. The length must be greater than that of appName_, since the subtraction is
        // unsigned.
        std::string appName = appName_ + "-" + std::string(c.length - appName_.size() - 1, 'x');
        Catalogue("English", "AppName=" + appName + "\r\n" + Pair(0, "a.lnk", "alpha.lnk"));
        EXPECT_EQ(Translate(), c.result);
    }
}

TEST_F(menuglot, CataloguePathsAtTheLimit) {
    // Language folder candidate: install directory, folder, '\', file name.
    const std::string fileName = "SM.ini";
    // With an install directory of 60 characters, 259 - 60 - 1 - 6 leaves 192 for the folder's
    // name.
    const size_t room = MAX_PATH - 1 - install_.size() - 1 - fileName.size();
    struct Case { size_t folderLength; const char* used; };
    ASSERT_LT(room, 255u) << "the folder name would be too long for the file system";
    const Case cases[] = {{room, "Long"}, {room + 1, "English"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        ASSERT_NO_FATAL_FAILURE(Reset());
        std::string folder = std::string(c.folderLength - 1, 'L') + "g";
        Map(LangKey() + "=" + folder + "\r\nDefault=English\r\n");
        // A folder name one character longer makes this path 260 characters, and the language's
        // catalogue must then be passed over for Default's.
        Catalogue(folder, AppLine() + Pair(0, "a.lnk", "Long.lnk"), fileName);
        // What a path cut to 259 characters would find.
        Catalogue(folder, AppLine() + Pair(0, "a.lnk", "Cut.lnk"), "SM.in");
        Catalogue("English", AppLine() + Pair(0, "a.lnk", "English.lnk"), fileName);
        Make({"a.lnk"});
        EXPECT_EQ(Translate(fileName), 1);
        // Three outcomes can be told apart by name: the full path was used, a cut one was, or
        // Default's was.
        EXPECT_EQ(List(), (Entries{{std::string(c.used) + ".lnk", "a.lnk"}}));
    }
}

TEST_F(menuglot, MapPathAtTheLimit) {
    // The install directory and "Language.ini" in 259 characters, or one more.
    const size_t mapName = std::string("Language.ini").size();
    struct Case { size_t extra; int result; };
    // No separator is subtracted, because the room includes the new folder's own backslash. With
    // 60 characters for the install directory and 12 for the file name, 187 are left: 186 letters
    // and the backslash.
    const size_t room = MAX_PATH - 1 - install_.size() - mapName;  // for "<deep>\"
    ASSERT_LT(room, 255u) << "the folder name would be too long for the file system";
    const Case cases[] = {{room, 1}, {room + 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        std::string deep = install_ + std::string(c.extra - 1, 'd') + "\\";
        pktest::MakeDirs(mgtest::Wide(deep.substr(0, deep.size() - 1)));
        // The map, and what its path cut to 259 characters would find.
        pktest::WriteBytesFile(mgtest::Wide(deep + "Language.ini"), "[Folder]\r\nDefault=E\r\n");
        pktest::WriteBytesFile(mgtest::Wide(deep + "Language.in"), "[Folder]\r\nDefault=E\r\n");
        // The catalogue's part of the path, "E\c", is shorter than "Language.ini", so the map's
        // path reaches the limit first and decides the result.
        pktest::WriteBytesFile(mgtest::Wide(deep + "E\\c"),
                               "[SMLocalize]\r\n" + AppLine() + Pair(0, "a.lnk", "alpha.lnk"));
        ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
        Make({"a.lnk"});
        // Call takes the install directory as an argument, which Translate does not, so the deep
        // folder can stand in for install_.
        EXPECT_EQ(Call(translate_, deep, "c"), c.result);
        EXPECT_EQ(List(), c.result ? (Entries{{"alpha.lnk", "a.lnk"}}) : (Entries{{"a.lnk", "a.lnk"}}));
    }
}

TEST_F(menuglot, Utf16Catalogue) {
    // The content is that of the round trip test, with the section names written out here, so the
    // encoding of the two files is what differs.
    pktest::WriteUtf16File(mgtest::Wide(install_ + "Language.ini"), L"[Folder]\r\nDefault=English\r\n");
    pktest::WriteUtf16File(mgtest::Wide(install_ + "English\\SM.ini"),
                           mgtest::Wide("[SMLocalize]\r\n" + AppLine() + Pairs()));
    Make(bases_);
    EXPECT_EQ(Translate(), 1);
    EXPECT_EQ(List(), Translated());
    EXPECT_EQ(Restore(), 1);
    EXPECT_EQ(List(), Fresh(bases_));
}

}  // namespace
