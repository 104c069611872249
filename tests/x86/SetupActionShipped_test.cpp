// The shipped 32-bit custom action (the x86 tree's PowerkeepSetupAction.dll),
// loaded by path and called as the installer calls it: through the stdcall
// thunk, or by 32-bit Wine's msi.dll in its custom-action host, with a real
// package handle whose CustomActionData names a scratch install folder
// holding the shipped 32-bit Menuglot.dll and a real folder of the prefix's
// all-users Programs as the product's Start-menu folder.
#include "StartMenuFixture.h"

#include <msi.h>
#include <msiquery.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ActionPackage.h"
#include "LoadRecorder.h"
#include "Owned.h"
#include "StdcallCheck.h"

namespace {

using mgtest::Entries;
using mgtest::Narrow;
using mgtest::Pair;
using Module = Owned<HMODULE, FreeLibrary>;

const std::vector<const char*> kEntries = {"TranslateEntries",   "UndoTranslateEntries",
                                           "RestoreEntries",     "UndoRestoreEntries",
                                           "CommitRestoreEntries", "PlanEntries"};

// True when dir holds nothing.
bool IsEmptyFolder(const std::wstring& dir) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") empty = false;
    } while (empty && FindNextFileW(find, &found));
    FindClose(find);
    return empty;
}

// What the action writes to the installer's log (INSTALLMESSAGE_INFO).
std::string g_log;
INT CALLBACK CollectInfo(LPVOID, UINT type, LPCWSTR message) {
    if ((type & 0xFF000000) == INSTALLMESSAGE_INFO && message) g_log += Narrow(message) + "\n";
    return 0;
}

class shippedSetupAction : public mgtest::StartMenuTest {
protected:
    void SetUp() override {
        mgtest::StartMenuTest::SetUp();
        action_.Reset(LoadLibraryW(PK_SETUP_ACTION_W));
        ASSERT_NE(action_.Get(), nullptr) << "cannot load " << Narrow(PK_SETUP_ACTION_W);
        ASSERT_NO_FATAL_FAILURE(OpenPackage());
        g_log.clear();
        previousUi_ = MsiSetExternalUIW(CollectInfo, INSTALLLOGMODE_INFO, nullptr);
    }
    void TearDown() override {
        MsiSetExternalUIW(previousUi_, 0, nullptr);
        package_.Reset();
        action_.Reset();
        mgtest::StartMenuTest::TearDown();
    }

    // The package that carries the action, opened.
    void OpenPackage() {
        std::wstring path = packageDir_ / L"action.msi";
        ASSERT_NO_FATAL_FAILURE(WriteActionPackage(path, PK_SETUP_ACTION_W, kEntries));
        ASSERT_EQ(MsiOpenPackageW(path.c_str(), package_.Out()), ERROR_SUCCESS);
    }

    // The product's Start-menu folder, as the package passes it.
    std::string MenuDir() const { return appDir_ + "\\"; }

    // CustomActionData: install folder, Start-menu folder, the plan's steps
    // (by default one kLeave a pair) with kTag, the pairs.
    void Data(const std::string& installDir, const std::string& menuDir, const std::string& pairs,
              std::string plan = "") {
        if (plan.empty() && !pairs.empty())
            plan.assign((std::count(pairs.begin(), pairs.end(), '|') + 1) / 2, '-');
        std::string data = installDir + "|" + menuDir + "|" + plan + "." + kTag +
                           (pairs.empty() ? "" : "|" + pairs);
        ASSERT_EQ(MsiSetPropertyW(package_.Get(), L"CustomActionData", mgtest::Wide(data).c_str()),
                  ERROR_SUCCESS);
    }

    // The install folder as the package leaves it before the action runs:
    // the shipped Menuglot.dll (unless left out) and the English catalogue
    // naming the package's entries; CustomActionData names it, the
    // application folder and the package's pairs.
    void Installed(bool withMenuglot = true) {
        if (withMenuglot) {
            ASSERT_TRUE(CopyFileW(mgtest::MenuglotPath().c_str(),
                                  mgtest::Wide(install_ + "Menuglot.dll").c_str(), FALSE));
        }
        Map("Default=English\r\n");
        ProductCatalogue("English", "USB charging.lnk", "Remove USB charging.lnk");
        Data(install_, MenuDir(), kPairs);
    }

    // A catalogue under the product's file name, naming the package's entries.
    void ProductCatalogue(const std::string& folder, const std::string& program,
                          const std::string& uninstall) {
        Catalogue(folder,
                  AppLine() + Pair(0, "Powerkeep.lnk", program) +
                      Pair(1, "Uninstall Powerkeep.lnk", uninstall),
                  "PWKMSG.ini");
    }

    // The entry called as the installer calls it: through the thunk, which
    // checks the convention, or by the installer's action host.
    UINT Run(const char* entry, bool byInstaller = false) {
        if (byInstaller) return MsiDoActionW(package_.Get(), mgtest::Wide(entry).c_str());
        void* fn = reinterpret_cast<void*>(GetProcAddress(action_.Get(), entry));
        EXPECT_NE(fn, nullptr) << entry << " not exported by its plain name";
        if (!fn) return ~0u;
        StdcallOutcome call = CallStdcall(
            fn, {reinterpret_cast<const void*>(static_cast<uintptr_t>(package_.Get()))});
        EXPECT_EQ(call.broken, "") << entry << " broke the stdcall convention";
        return static_cast<UINT>(call.result);
    }

    // PlanEntries run on the package's properties (pairs as the package
    // carries them); what it gives RestoreEntries becomes CustomActionData.
    std::wstring Plan(const std::wstring& encodedPairs, bool byInstaller = false) {
        MsiSetPropertyW(package_.Get(), L"INSTALLDIR", mgtest::Wide(install_).c_str());
        MsiSetPropertyW(package_.Get(), L"ProgramMenuDir", mgtest::Wide(MenuDir()).c_str());
        MsiSetPropertyW(package_.Get(), L"PowerkeepEntries", encodedPairs.c_str());
        EXPECT_EQ(Run("PlanEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        wchar_t data[4096] = L"";
        DWORD cch = ARRAYSIZE(data);
        MsiGetPropertyW(package_.Get(), L"RestoreEntries", data, &cch);
        for (const char* entry : kEntries) {
            wchar_t other[4096] = L"";
            cch = ARRAYSIZE(other);
            MsiGetPropertyW(package_.Get(), mgtest::Wide(entry).c_str(), other, &cch);
            if (std::string(entry) != "PlanEntries") {
                EXPECT_EQ(std::wstring(other), std::wstring(data)) << entry << ": one layout for all";
            }
        }
        MsiSetPropertyW(package_.Get(), L"CustomActionData", data);
        return data;
    }

    static bool Logged(const std::string& line) { return g_log.find(line + "\n") != std::string::npos; }

    // The tag of a plan PlanEntries made ("steps.tag" in its third field);
    // empty when the data has none of that form.
    static std::string TagOf(const std::wstring& data) {
        std::string text = Narrow(data);
        size_t plan = text.find('|', text.find('|') + 1) + 1, end = text.find('|', plan);
        size_t dot = text.rfind('.', end);
        std::string tag = dot == std::string::npos || dot < plan ? "" : text.substr(dot + 1, end - dot - 1);
        return tag.size() == 8 && tag.find_first_not_of("0123456789abcdef") == std::string::npos ? tag : "";
    }
    // Entries with "{tag}" in a name replaced by tag.
    static Entries Tagged(const Entries& entries, const std::string& tag) {
        Entries out;
        for (const auto& e : entries) {
            std::string name = e.first;
            size_t at = name.find("{tag}");
            if (at != std::string::npos) name.replace(at, 5, tag);
            out[name] = e.second;
        }
        return out;
    }

    // The tag of the plans tests write by hand.
    static constexpr const char* kTag = kHandTag;

    static constexpr const char* kPairs = kPackagePairs;
    pktest::ScratchDir packageDir_{L"package"};
    Module action_;
    MsiHandle package_;
    INSTALLUI_HANDLERW previousUi_ = nullptr;
    const std::vector<std::string> entries_ = {"Powerkeep.lnk", "Uninstall Powerkeep.lnk"};
    const Entries translated_ = {{"USB charging.lnk", "Powerkeep.lnk"},
                                 {"Remove USB charging.lnk", "Uninstall Powerkeep.lnk"}};
};

// Every entry point, each through the thunk and by the installer's host:
// localized names, back to the base names, and each rollback twin undoing
// its action from CustomActionData alone.
TEST_F(shippedSetupAction, EachEntryAndItsTwin) {
    for (bool byInstaller : {false, true}) {
        SCOPED_TRACE(byInstaller ? "run by MsiDoAction" : "called through the thunk");
        ASSERT_NO_FATAL_FAILURE(Reset());
        Installed();
        Make(entries_);
        g_log.clear();

        EXPECT_EQ(Run("TranslateEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), translated_);
        EXPECT_TRUE(Logged("Powerkeep: TranslateStartMenu(" + install_ + ", PWKMSG.ini) returned 1"))
            << g_log;

        // Rollback of the translation: the twin needs neither Menuglot nor
        // the catalogues.
        pktest::RemoveTree(mgtest::Wide(install_ + "Menuglot.dll"));
        pktest::RemoveTree(mgtest::Wide(install_ + "English"));
        EXPECT_EQ(Run("UndoTranslateEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        EXPECT_TRUE(Logged("Powerkeep: UndoTranslateEntries: 2 entries renamed, 0 set aside, "
                           "0 set-aside removed in " + MenuDir()))
            << g_log;

        // Before a removal: the plan names the step of each pair, the
        // restore gives the base names, its twin the localized ones again.
        ASSERT_TRUE(MoveFileA((appDir_ + "\\Powerkeep.lnk").c_str(),
                              (appDir_ + "\\USB-Ladeeinstellungen.lnk").c_str()));
        std::wstring data = Plan(mgtest::Wide(kPairs), byInstaller);
        EXPECT_EQ(Narrow(data), install_ + "|" + MenuDir() + "|--R-." + TagOf(data) + "|" + kPairs);
        EXPECT_NE(TagOf(data), "");
        EXPECT_EQ(Run("RestoreEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        EXPECT_EQ(Run("UndoRestoreEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), (Entries{{"USB-Ladeeinstellungen.lnk", "Powerkeep.lnk"},
                                   {"Uninstall Powerkeep.lnk", "Uninstall Powerkeep.lnk"}}));
    }
}

// The restore before a removal, repair or upgrade and its twin, through
// the plan: whatever language gave the entries their names, the restore
// finds them by the package's pairs; a localized twin of an entry that
// has its base name is set aside under this plan's tag, put back by the
// twin and deleted by the commit action; names are decoded once. Files an
// earlier run left under aside names neither keep the twin nor go. The
// twin after the restore leaves the folder exactly as before; the commit
// after it leaves the base names.
TEST_F(shippedSetupAction, RestoreItsRollbackAndCommit) {
    struct Case {
        const char* what;
        std::wstring pairs;  // as the package carries them
        std::vector<std::string> before;
        std::string plan;
        Entries restored;  // "{tag}": the plan's tag
        Entries committed;
        std::string log;
    };
    const std::string staleAside = "Powerkeep deinstallieren.lnk.pk-aside",
                      otherPlans = "Powerkeep deinstallieren.lnk.5ca1ab1e.pk-aside";
    const Case cases[] = {
        {"localized and base-named entry both present", mgtest::Wide(kPairs),
         {"USB-Ladeeinstellungen.lnk", "Powerkeep deinstallieren.lnk", "Uninstall Powerkeep.lnk"},
         "--RA",
         {{"Powerkeep.lnk", "USB-Ladeeinstellungen.lnk"},
          {"Uninstall Powerkeep.lnk", "Uninstall Powerkeep.lnk"},
          {"Powerkeep deinstallieren.lnk.{tag}.pk-aside", "Powerkeep deinstallieren.lnk"}},
         {{"Powerkeep.lnk", "USB-Ladeeinstellungen.lnk"},
          {"Uninstall Powerkeep.lnk", "Uninstall Powerkeep.lnk"}},
         "1 entries renamed, 1 set aside, 0 set-aside removed"},
        {"aside names left by earlier runs", mgtest::Wide(kPairs),
         {"Powerkeep deinstallieren.lnk", "Uninstall Powerkeep.lnk", staleAside, otherPlans},
         "---A",
         {{"Uninstall Powerkeep.lnk", "Uninstall Powerkeep.lnk"},
          {"Powerkeep deinstallieren.lnk.{tag}.pk-aside", "Powerkeep deinstallieren.lnk"},
          {staleAside, staleAside},
          {otherPlans, otherPlans}},
         {{"Uninstall Powerkeep.lnk", "Uninstall Powerkeep.lnk"},
          {staleAside, staleAside},
          {otherPlans, otherPlans}},
         "0 entries renamed, 1 set aside, 0 set-aside removed"},
        {"one base, two localized names", mgtest::Wide(kPairs),
         {"USB charging.lnk", "USB-Ladeeinstellungen.lnk"},
         "R-A-",
         {{"Powerkeep.lnk", "USB charging.lnk"},
          {"USB-Ladeeinstellungen.lnk.{tag}.pk-aside", "USB-Ladeeinstellungen.lnk"}},
         {{"Powerkeep.lnk", "USB charging.lnk"}},
         "1 entries renamed, 1 set aside, 0 set-aside removed"},
        {"names holding % and %41",
         L"Powerkeep.lnk|100%25 Powerkeep.lnk|Uninstall Powerkeep.lnk|%2541 Gone.lnk|"
         L"Powerkeep.lnk|%2541.lnk",
         {"100% Powerkeep.lnk", "%41 Gone.lnk", "%41.lnk"},
         "RRA",
         {{"Powerkeep.lnk", "100% Powerkeep.lnk"},
          {"Uninstall Powerkeep.lnk", "%41 Gone.lnk"},
          {"%41.lnk.{tag}.pk-aside", "%41.lnk"}},
         {{"Powerkeep.lnk", "100% Powerkeep.lnk"}, {"Uninstall Powerkeep.lnk", "%41 Gone.lnk"}},
         "2 entries renamed, 1 set aside, 0 set-aside removed"},
    };
    Installed(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
        Make(c.before);
        std::wstring data = Plan(c.pairs);
        const std::string tag = TagOf(data);
        EXPECT_NE(tag, "");
        EXPECT_EQ(Narrow(data),
                  install_ + "|" + MenuDir() + "|" + c.plan + "." + tag + "|" + Narrow(c.pairs));
        g_log.clear();

        EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Tagged(c.restored, tag));
        EXPECT_TRUE(Logged("Powerkeep: RestoreEntries: " + c.log + " in " + MenuDir())) << g_log;
        // A failed removal, repair or upgrade: the twin.
        EXPECT_EQ(Run("UndoRestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(c.before));
        // A successful one: the restore again, then the commit.
        EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(Run("CommitRestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), c.committed);
    }
}

// The commit action deletes only what its plan set aside: an aside name of
// another plan, or one without a tag, stays; then the Start-menu folder goes
// if that left it empty, as a removal's RemoveFolders would have. A restore
// never replaces a file that already bears the aside name: the step fails,
// is logged, and both stay.
TEST_F(shippedSetupAction, CommitDeletesOnlyWhatItsPlanSetAside) {
    const std::string mine = std::string("USB charging.lnk.") + kTag + ".pk-aside";
    const std::vector<std::string> others = {"USB charging.lnk.pk-aside",
                                             "USB charging.lnk.5ca1ab1e.pk-aside",
                                             "USB-Ladeeinstellungen.lnk.pk-aside"};
    Installed(false);
    Make(others);
    Make({mine});
    Data(install_, MenuDir(), kPairs, "A-A-");
    EXPECT_EQ(Run("CommitRestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), Fresh(others));

    // USB charging.lnk's aside name taken before its restore.
    ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
    Make({"Powerkeep.lnk", "USB charging.lnk", mine});
    g_log.clear();
    Data(install_, MenuDir(), kPairs, "A---");
    EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), Fresh({"Powerkeep.lnk", "USB charging.lnk", mine}));
    EXPECT_TRUE(Logged("Powerkeep: RestoreEntries: 1 steps failed: the folder changed since the plan"))
        << g_log;

    ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
    Make({mine});
    Data(install_, MenuDir(), kPairs, "A---");
    EXPECT_EQ(Run("CommitRestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(GetFileAttributesA(appDir_.c_str()), INVALID_FILE_ATTRIBUTES) << "folder left";
}

// Menuglot's table of names that leave the folder, against the action's
// pairs: each is refused as a target and as a source, the next pair still
// counts, and nothing outside the Start-menu folder changes.
TEST_F(shippedSetupAction, NamesThatLeaveTheFolderAreRefused) {
    const std::string outside = appName_ + "-outside.lnk";
    const std::string outsidePath = programs_ + "\\" + outside;
    RemoveLater(outsidePath);
    Installed(false);
    for (const std::string& name : HostileNames(outside)) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(EmptyAppFolder());
        pktest::RemoveTree(mgtest::Wide(outsidePath));
        Make({outside}, programs_);
        Make({"a.lnk", "Sub\\"});
        Make({"inner.lnk"}, appDir_ + "\\Sub");
        g_log.clear();

        // As the base name (target of the restore), then as the localized
        // name (its source).
        Data(install_, MenuDir(), name + "|a.lnk|b.lnk|" + name + "|c.lnk|a.lnk", "RRR");
        EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), (Entries{{"c.lnk", "a.lnk"}, {"Sub", "<dir>"}}));
        EXPECT_EQ(List(appDir_ + "\\Sub"), (Entries{{"inner.lnk", "inner.lnk"}}));
        EXPECT_EQ(List(programs_).count(outside), 1u);
        EXPECT_TRUE(Logged("Powerkeep: RestoreEntries: 2 pairs left alone: not plain names, or "
                           "paths over MAX_PATH"))
            << g_log;
    }
}

// Every path is held in MAX_PATH characters: a name whose path fits to the
// last character (259) is given, one that needs one more is left alone and
// logged, never cut into another name.
TEST_F(shippedSetupAction, EntryPathsAtTheLimit) {
    const size_t room = MAX_PATH - 1 - MenuDir().size();
    ASSERT_LT(room, 255u) << "the Programs folder is too short for this test";
    const std::string fits = std::string(room - 4, 'n') + ".lnk";
    const std::string over = std::string(room - 3, 'o') + ".lnk";
    Installed(false);
    Make({"a.lnk", "b.lnk"});
    Data(install_, MenuDir(), "a.lnk|" + fits + "|b.lnk|" + over, "RR");

    EXPECT_EQ(Run("UndoRestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), (Entries{{fits, "a.lnk"}, {"b.lnk", "b.lnk"}}));
    EXPECT_TRUE(Logged("Powerkeep: UndoRestoreEntries: 1 pairs left alone: not plain names, or "
                       "paths over MAX_PATH"))
        << g_log;

    // Back again: the 259-character path now names the source.
    EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), Fresh({"a.lnk", "b.lnk"}));
}

// TranslateEntries calls Menuglot only when the catalogue Menuglot will use
// names the product's Start-menu folder and pairs the package lists.
TEST_F(shippedSetupAction, TranslationStaysInside) {
    const std::string other = programs_ + "\\" + appName_ + "-other";
    RemoveLater(other);
    struct Case {
        const char* what;
        std::string menuDir, pairs;
        std::string log;
    };
    const Case cases[] = {
        {"another Start-menu folder", other + "\\", kPairs,
         "Powerkeep: TranslateStartMenu: " + install_ + "English\\PWKMSG.ini names the folder " +
             MenuDir() + ", not " + other + "\\"},
        {"a pair the package does not list", MenuDir(), "Powerkeep.lnk|USB charging.lnk",
         "Powerkeep: TranslateStartMenu: " + install_ +
             "English\\PWKMSG.ini gives Uninstall Powerkeep.lnk a name the package does not "
             "list: Remove USB charging.lnk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Reset());
        Installed(false);
        pktest::RemoveTree(mgtest::Wide(other));
        pktest::MakeDirs(mgtest::Wide(other));
        Make(entries_);
        Make(entries_, other);
        g_log.clear();
        Data(install_, c.menuDir, c.pairs);

        EXPECT_EQ(Run("TranslateEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        EXPECT_EQ(List(other), Fresh(entries_));
        EXPECT_TRUE(Logged(c.log)) << g_log;
    }
}

// Menuglot takes ANSI paths: the action hands it its own folder below the
// temp folder only when that path has an exact form in the system's code
// page, single-byte (1252), double-byte (932) or UTF-8 (65001) alike; never
// a best-fit or default character that could name another folder.
TEST_F(shippedSetupAction, OwnFolderInTheAnsiCodePage) {
    struct Case {
        const wchar_t* name;  // of the temp folder
        bool in1252, in932;   // UTF-8 holds every one
    };
    const Case cases[] = {
        {L"Temp", true, true},
        {L"Temp\u00C4", true, false},        // A with diaeresis
        {L"Temp\u0416", false, true},        // Cyrillic Zhe
        {L"Temp\u0100", false, false},       // A with macron: best fit 'A'
        {L"Temp\u3042\u00E9", false, false},  // Hiragana A and e acute
    };
    UINT acp = GetACP();
    ASSERT_TRUE(acp == 1252 || acp == 932 || acp == CP_UTF8) << "code page " << acp;
    wchar_t saved[MAX_PATH] = L"";
    DWORD hadTmp = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH);
    for (const Case& c : cases) {
        std::wstring name = c.name;
        SCOPED_TRACE(testing::PrintToString(name));
        bool exact = acp == CP_UTF8 || (acp == 1252 ? c.in1252 : c.in932);
        ASSERT_NO_FATAL_FAILURE(Reset());
        Installed(false);
        Make(entries_);
        std::wstring temp = packageDir_ / (name + L"\\");
        pktest::MakeDirs(temp.substr(0, temp.size() - 1));
        ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", temp.c_str()));
        g_log.clear();

        EXPECT_EQ(Run("TranslateEntries"), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), exact ? translated_ : Fresh(entries_)) << g_log;
        EXPECT_EQ(g_log.find("has no exact form in the ANSI code page Menuglot takes") ==
                      std::string::npos,
                  exact)
            << g_log;
        EXPECT_TRUE(IsEmptyFolder(temp)) << "the action's own folder stays";
    }
    SetEnvironmentVariableW(L"TMP", hadTmp ? saved : nullptr);
}

// Paths go into the log as fields of the record, never into its template:
// a folder named with template brackets stays as it is. (Wine's msi formats
// the brackets inside a field once more when it writes the line, so the
// record itself is what the test reads.)
std::vector<std::vector<std::string>> g_records;
INT CALLBACK CollectRecord(LPVOID, UINT type, MSIHANDLE record) {
    if ((type & 0xFF000000) != INSTALLMESSAGE_INFO) return 0;
    std::vector<std::string> fields;
    for (UINT i = 0; i <= MsiRecordGetFieldCount(record); ++i) {
        wchar_t text[1024] = L"";
        DWORD cch = ARRAYSIZE(text);
        MsiRecordGetStringW(record, i, text, &cch);
        fields.push_back(Narrow(text));
    }
    g_records.push_back(fields);
    return 0;
}

TEST_F(shippedSetupAction, LogsPathsAsFields) {
    const std::string dir = install_ + "Tools[1]x\\";
    pktest::MakeDirs(mgtest::Wide(dir.substr(0, dir.size() - 1)));
    Data(dir, MenuDir(), kPairs);
    g_records.clear();
    INSTALLUI_HANDLER_RECORD previous = nullptr;
    ASSERT_EQ(MsiSetExternalUIRecord(CollectRecord, INSTALLLOGMODE_INFO, nullptr, &previous),
              static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(Run("TranslateEntries"), static_cast<UINT>(ERROR_SUCCESS));
    MsiSetExternalUIRecord(previous, 0, nullptr, nullptr);
    const std::vector<std::string> expected = {
        "Powerkeep: [1]: no catalogue for this language under [2]", "TranslateStartMenu", dir};
    EXPECT_EQ(g_records, std::vector<std::vector<std::string>>{expected});
}

// A failure leaves the entries as they are, is logged, and never fails the
// installation.
TEST_F(shippedSetupAction, FailuresLeaveTheEntriesAndSucceed) {
    struct Case {
        std::string what;
        bool menuglot;
        std::string data;  // CustomActionData
        const char* entry;
        std::string log;
    };
    std::vector<Case> cases = {
        {"no catalogue", false, install_ + "x\\|" + MenuDir() + "|----." + kTag + "|" + kPairs,
         "TranslateEntries",
         "Powerkeep: TranslateStartMenu: no catalogue for this language under " + install_ + "x\\"},
        {"no CustomActionData", true, "", "TranslateEntries",
         "Powerkeep: TranslateEntries: CustomActionData is not install folder|Start-menu "
         "folder|plan|names"},
        {"no Start-menu folder", true, install_, "RestoreEntries",
         "Powerkeep: RestoreEntries: CustomActionData is not install folder|Start-menu "
         "folder|plan|names"},
        {"a pair cut short", true, install_ + "|" + MenuDir() + "|--." + kTag + "|Powerkeep.lnk",
         "UndoRestoreEntries",
         "Powerkeep: UndoRestoreEntries: CustomActionData is not install folder|Start-menu "
         "folder|plan|names"},
    };
    // Plans that are not one step for each pair, a '.' and the plan's tag
    // (a step count and a tag that pass, with another separator, among
    // them); each entry that reads the steps given an empty plan.
    const std::string tag = kTag;
    const std::pair<const char*, std::string> plans[] = {
        {"RestoreEntries", ""},        {"UndoRestoreEntries", ""},
        {"CommitRestoreEntries", ""},  {"RestoreEntries", "." + tag},
        {"RestoreEntries", "RR." + tag}, {"RestoreEntries", "RRRRR." + tag},
        {"RestoreEntries", "RRRR"},    {"RestoreEntries", "RRRR."},
        {"RestoreEntries", "RRRR.0badc0d"}, {"RestoreEntries", "RRRR.0badc0dee"},
        {"RestoreEntries", "RRRR.0BADC0DE"}, {"RestoreEntries", "RRRR,0badc0de"},
        {"RestoreEntries", "RRRX.0badc0de"}};
    for (const auto& p : plans)
        cases.push_back({std::string(p.first) + " with plan \"" + p.second + "\"", true,
                         install_ + "|" + MenuDir() + "|" + p.second + "|" + kPairs, p.first,
                         "Powerkeep: " + std::string(p.first) +
                             ": CustomActionData is not install folder|Start-menu folder|plan|names"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Reset());
        Installed(c.menuglot);
        MsiSetPropertyW(package_.Get(), L"CustomActionData", mgtest::Wide(c.data).c_str());
        Make(entries_);
        g_log.clear();

        EXPECT_EQ(Run(c.entry), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        EXPECT_TRUE(Logged(c.log)) << g_log;
    }
}

// A Menuglot.dll put into the install folder, that records being loaded, is
// never loaded by any entry, run by the installer's host or in this
// process: the entries still get their localized names, from the Menuglot
// the action carries. In this process the module it loads is seen: its
// bytes are the shipped Menuglot.dll's, it lies outside the install folder
// and is gone afterwards, and nothing else it needs comes from elsewhere
// than the system folder.
TEST_F(shippedSetupAction, MenuglotComesFromTheActionNeverFromTheInstallFolder) {
    const std::string shipped = pktest::ReadBytesFile(mgtest::MenuglotPath());
    ASSERT_FALSE(shipped.empty());
    wchar_t system[MAX_PATH];
    ASSERT_TRUE(GetSystemDirectoryW(system, MAX_PATH));
    const std::wstring mark = mgtest::Wide(install_) + L"Menuglot.dll.loaded";
    for (bool byInstaller : {false, true}) {
        SCOPED_TRACE(byInstaller ? "run by MsiDoAction" : "called through the thunk");
        ASSERT_NO_FATAL_FAILURE(Reset());
        Installed(false);
        ASSERT_TRUE(CopyFileW(PK_PLANTED_MENUGLOT_W, mgtest::Wide(install_ + "Menuglot.dll").c_str(),
                              FALSE));
        Make(entries_);
        MsiSetPropertyW(package_.Get(), L"INSTALLDIR", mgtest::Wide(install_).c_str());
        MsiSetPropertyW(package_.Get(), L"ProgramMenuDir", mgtest::Wide(MenuDir()).c_str());
        MsiSetPropertyW(package_.Get(), L"PowerkeepEntries", mgtest::Wide(kPairs).c_str());

        LoadRecorder recorder;
        ASSERT_TRUE(recorder.Active()) << "no DLL notifications here";
        EXPECT_EQ(Run("TranslateEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), translated_);
        if (!byInstaller) {
            std::vector<std::wstring> menuglots;
            for (const LoadRecorder::Load& load : recorder.loads) {
                if (EndsWithNoCase(load.path, L"\\Menuglot.dll")) {
                    menuglots.push_back(load.path);
                    EXPECT_TRUE(load.bytes == shipped) << "not the shipped Menuglot.dll's bytes";
                    EXPECT_FALSE(pktest::FileExists(load.path)) << "left behind";
                } else {
                    EXPECT_EQ(_wcsnicmp(load.path.c_str(), system, wcslen(system)), 0)
                        << mgtest::Narrow(load.path);
                }
            }
            ASSERT_EQ(menuglots.size(), 1u);
            EXPECT_NE(_wcsnicmp(menuglots[0].c_str(), mgtest::Wide(install_).c_str(),
                                install_.size()),
                      0)
                << "loaded from the install folder";
        }
        // Removal, repair and rollback: each does its work, none loads any
        // Menuglot. A second localized name beside the base name gives the
        // plan a step to set aside.
        EXPECT_EQ(Run("UndoTranslateEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        Make({"USB-Ladeeinstellungen.lnk"});
        const std::wstring data = Plan(mgtest::Wide(kPairs), byInstaller);
        EXPECT_EQ(Narrow(data), install_ + "|" + MenuDir() + "|--A-." + TagOf(data) + "|" + kPairs);
        EXPECT_EQ(Run("RestoreEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List().count("USB-Ladeeinstellungen.lnk." + TagOf(data) + ".pk-aside"), 1u);
        EXPECT_EQ(Run("UndoRestoreEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh({"Powerkeep.lnk", "Uninstall Powerkeep.lnk", "USB-Ladeeinstellungen.lnk"}));
        EXPECT_EQ(Run("RestoreEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(Run("CommitRestoreEntries", byInstaller), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        EXPECT_FALSE(pktest::FileExists(mark)) << "the planted Menuglot.dll was loaded";
    }
}

// The catalogue Menuglot reads is the copy the action checked: a map and a
// catalogue changed in the install folder once the check is done (when the
// action loads Menuglot) change nothing; the other folder they name stays.
TEST_F(shippedSetupAction, CatalogueChangedAfterTheCheckChangesNothing) {
    const std::string otherName = appName_ + "-other";
    const std::string other = programs_ + "\\" + otherName;
    RemoveLater(other);
    Installed(false);
    Make(entries_);
    pktest::MakeDirs(mgtest::Wide(other));
    Make(entries_, other);
    bool swapped = false;
    LoadRecorder recorder([&](const std::wstring& path, HMODULE) {
        if (swapped || !EndsWithNoCase(path, L"\\Menuglot.dll")) return;
        swapped = true;
        const std::string hostile = "AppName=" + otherName + "\r\n" +
                                    Pair(0, "Powerkeep.lnk", "USB charging.lnk") +
                                    Pair(1, "Uninstall Powerkeep.lnk", "Remove USB charging.lnk");
        Catalogue("English", hostile, "PWKMSG.ini");
        Catalogue("Other", hostile, "PWKMSG.ini");
        Map("Default=Other\r\n");
    });
    ASSERT_TRUE(recorder.Active()) << "no DLL notifications here";

    EXPECT_EQ(Run("TranslateEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_TRUE(swapped) << "Menuglot was never loaded";
    EXPECT_EQ(List(), translated_);
    EXPECT_EQ(List(other), Fresh(entries_));
}

// Every entry works only in a folder below the all-users Programs folder:
// given another one (a folder elsewhere, one that leaves the Programs
// folder through "..", the user's own Programs folder) it renames nothing
// there and says so.
TEST_F(shippedSetupAction, OnlyTheAllUsersStartMenu) {
    char userPrograms[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, userPrograms, CSIDL_PROGRAMS, TRUE));
    const std::string beside = programs_ + "\\..\\" + appName_ + "-beside";
    const std::string cases[] = {install_ + "Menu", beside,
                                 std::string(userPrograms) + "\\" + appName_};
    // Base and localized names, and an aside name of the plan below, so that
    // every entry would rename or delete something.
    const std::vector<std::string> names = {
        "Powerkeep.lnk", "Remove USB charging.lnk",
        "USB-Ladeeinstellungen.lnk." + std::string(kTag) + ".pk-aside"};
    for (const std::string& folder : cases) {
        SCOPED_TRACE(folder);
        RemoveLater(folder);
        ASSERT_NO_FATAL_FAILURE(Reset());
        Installed();
        pktest::MakeDirs(mgtest::Wide(folder));
        Make(names, folder);
        MsiSetPropertyW(package_.Get(), L"INSTALLDIR", mgtest::Wide(install_).c_str());
        MsiSetPropertyW(package_.Get(), L"ProgramMenuDir", mgtest::Wide(folder + "\\").c_str());
        MsiSetPropertyW(package_.Get(), L"PowerkeepEntries", mgtest::Wide(kPairs).c_str());
        for (const char* entry : kEntries) {
            SCOPED_TRACE(entry);
            g_log.clear();
            Data(install_, folder + "\\", kPairs, "RRA-");
            EXPECT_EQ(Run(entry), static_cast<UINT>(ERROR_SUCCESS));
            EXPECT_EQ(List(folder), Fresh(names));
            EXPECT_NE(g_log.find("Powerkeep: " + std::string(entry) + ": " + folder +
                                 "\\ is not below the all-users Programs folder"),
                      std::string::npos)
                << g_log;
        }
        pktest::RemoveTree(mgtest::Wide(folder));
    }
}

}  // namespace
