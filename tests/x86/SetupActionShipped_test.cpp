// The shipped 32-bit custom action (the x86 tree's PowerkeepSetupAction.dll),
// loaded by path and called as the installer calls it: through the stdcall
// thunk, with a real package handle of 32-bit Wine's msi.dll whose
// CustomActionData names a scratch install folder holding the shipped 32-bit
// Menuglot.dll, against a real folder of the prefix's all-users Programs.
#include "StartMenuFixture.h"

#include <msi.h>
#include <msiquery.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StdcallCheck.h"

namespace {

using mgtest::Entries;
using mgtest::Narrow;
using mgtest::Pair;

// Summary information properties a package needs to open.
const UINT kTemplate = 7, kPackageCode = 9, kSchema = 14, kWordCount = 15;

// Runs one SQL statement on a database, with the record's fields for its '?'.
UINT Sql(MSIHANDLE db, const wchar_t* query, MSIHANDLE params = 0) {
    MSIHANDLE view = 0;
    UINT r = MsiDatabaseOpenViewW(db, query, &view);
    if (r != ERROR_SUCCESS) return r;
    r = MsiViewExecute(view, params);
    MsiViewClose(view);
    MsiCloseHandle(view);
    return r;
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
        action_ = LoadLibraryW(PK_SETUP_ACTION_W);
        ASSERT_NE(action_, nullptr) << "cannot load " << Narrow(PK_SETUP_ACTION_W);
        ASSERT_NO_FATAL_FAILURE(OpenPackage());
        g_log.clear();
        previousUi_ = MsiSetExternalUIW(CollectInfo, INSTALLLOGMODE_INFO, nullptr);
    }
    void TearDown() override {
        MsiSetExternalUIW(previousUi_, 0, nullptr);
        if (package_) MsiCloseHandle(package_);
        if (action_) FreeLibrary(action_);
        mgtest::StartMenuTest::TearDown();
    }

    // A package for the 32-bit platform that carries the action: a 32-bit
    // installer refuses the shipped package's x64 template (1633).
    void OpenPackage() {
        std::wstring path = packageDir_ / L"action.msi";
        MSIHANDLE db = 0, info = 0;
        ASSERT_EQ(MsiOpenDatabaseW(path.c_str(), MSIDBOPEN_CREATE, &db), ERROR_SUCCESS);
        ASSERT_EQ(MsiGetSummaryInformationW(db, nullptr, 4, &info), ERROR_SUCCESS);
        MsiSummaryInfoSetPropertyW(info, kTemplate, VT_LPSTR, 0, nullptr, L"Intel;1033");
        MsiSummaryInfoSetPropertyW(info, kPackageCode, VT_LPSTR, 0, nullptr,
                                   L"{6F0E2C1A-3B7D-4E59-A1C8-0D2F4B6E8A93}");
        MsiSummaryInfoSetPropertyW(info, kSchema, VT_I4, 200, nullptr, nullptr);
        MsiSummaryInfoSetPropertyW(info, kWordCount, VT_I4, 0, nullptr, nullptr);
        EXPECT_EQ(MsiSummaryInfoPersist(info), ERROR_SUCCESS);
        MsiCloseHandle(info);
        // The action carried in the package as msiexec finds it, immediate
        // here: a deferred one runs only inside an installation's script.
        ASSERT_EQ(Sql(db, L"CREATE TABLE `Binary` (`Name` CHAR(72) NOT NULL, "
                          L"`Data` OBJECT NOT NULL PRIMARY KEY `Name`)"),
                  ERROR_SUCCESS);
        ASSERT_EQ(Sql(db, L"CREATE TABLE `CustomAction` (`Action` CHAR(72) NOT NULL, "
                          L"`Type` SHORT NOT NULL, `Source` CHAR(72), `Target` CHAR(255) "
                          L"PRIMARY KEY `Action`)"),
                  ERROR_SUCCESS);
        MSIHANDLE binary = MsiCreateRecord(1);
        ASSERT_EQ(MsiRecordSetStreamW(binary, 1, PK_SETUP_ACTION_W), ERROR_SUCCESS);
        EXPECT_EQ(Sql(db, L"INSERT INTO `Binary` (`Name`, `Data`) VALUES ('SetupAction', ?)", binary),
                  ERROR_SUCCESS);
        MsiCloseHandle(binary);
        for (const wchar_t* insert :
             {L"INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) "
              L"VALUES ('TranslateEntries', 1, 'SetupAction', 'TranslateEntries')",
              L"INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) "
              L"VALUES ('RestoreEntries', 1, 'SetupAction', 'RestoreEntries')"})
            EXPECT_EQ(Sql(db, insert), ERROR_SUCCESS);
        EXPECT_EQ(MsiDatabaseCommit(db), ERROR_SUCCESS);
        MsiCloseHandle(db);
        ASSERT_EQ(MsiOpenPackageW(path.c_str(), &package_), ERROR_SUCCESS);
    }

    // The install folder as the package leaves it before the action runs:
    // the shipped Menuglot.dll (unless left out) and the English catalogue
    // naming the package's entries; CustomActionData names it (or is empty).
    void Installed(bool withMenuglot = true, bool withData = true) {
        if (withMenuglot) {
            ASSERT_TRUE(CopyFileW(mgtest::MenuglotPath().c_str(),
                                  mgtest::Wide(install_ + "Menuglot.dll").c_str(), FALSE));
        }
        Map("Default=English\r\n");
        ProductCatalogue("English", "USB charging.lnk", "Remove USB charging.lnk");
        ASSERT_EQ(MsiSetPropertyW(package_, L"CustomActionData",
                                  mgtest::Wide(withData ? install_ : "").c_str()),
                  ERROR_SUCCESS);
    }

    // A catalogue under the product's file name, naming the package's entries.
    void ProductCatalogue(const std::string& folder, const std::string& program,
                          const std::string& uninstall) {
        Catalogue(folder,
                  AppLine() + Pair(0, "Powerkeep.lnk", program) +
                      Pair(1, "Uninstall Powerkeep.lnk", uninstall),
                  "PWKMSG.ini");
    }

    // The entry called as the installer calls it; checks the convention.
    UINT Run(const char* entry) {
        void* fn = reinterpret_cast<void*>(GetProcAddress(action_, entry));
        EXPECT_NE(fn, nullptr) << entry << " not exported by its plain name";
        if (!fn) return ~0u;
        StdcallOutcome call =
            CallStdcall(fn, {reinterpret_cast<const void*>(static_cast<uintptr_t>(package_))});
        EXPECT_EQ(call.broken, "") << entry << " broke the stdcall convention";
        return static_cast<UINT>(call.result);
    }

    static bool Logged(const std::string& line) { return g_log.find(line + "\n") != std::string::npos; }

    pktest::ScratchDir packageDir_{L"package"};
    HMODULE action_ = nullptr;
    MSIHANDLE package_ = 0;
    INSTALLUI_HANDLERW previousUi_ = nullptr;
    const std::vector<std::string> entries_ = {"Powerkeep.lnk", "Uninstall Powerkeep.lnk"};
    const Entries translated_ = {{"USB charging.lnk", "Powerkeep.lnk"},
                                 {"Remove USB charging.lnk", "Uninstall Powerkeep.lnk"}};
};

TEST_F(shippedSetupAction, TranslatesAndRestoresTheEntries) {
    Installed();
    Make(entries_);

    EXPECT_EQ(Run("TranslateEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), translated_);
    EXPECT_TRUE(Logged("Powerkeep: TranslateStartMenu(" + install_ + ", PWKMSG.ini) returned 1"))
        << g_log;

    EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), Fresh(entries_));
    EXPECT_TRUE(Logged("Powerkeep: RestoreStartMenu(" + install_ + ", PWKMSG.ini) returned 1"))
        << g_log;
}

// Through 32-bit Wine's own custom-action host, as msiexec runs a DLL
// action: the DLL taken from the package, the handle a remote one.
TEST_F(shippedSetupAction, RunsInTheInstallersActionHost) {
    Installed();
    Make(entries_);

    EXPECT_EQ(MsiDoActionW(package_, L"TranslateEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), translated_);
    EXPECT_EQ(MsiDoActionW(package_, L"RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), Fresh(entries_));
    EXPECT_TRUE(Logged("Powerkeep: RestoreStartMenu(" + install_ + ", PWKMSG.ini) returned 1"))
        << g_log;
}

// Installed under another language: Menuglot looks for the current
// language's names, the action's own sweep finds the others.
TEST_F(shippedSetupAction, RestoresNamesOfAnotherLanguage) {
    Installed();
    ProductCatalogue("German", "USB-Ladeeinstellungen.lnk", "Powerkeep deinstallieren.lnk");
    Make({"USB-Ladeeinstellungen.lnk", "Powerkeep deinstallieren.lnk"});

    EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), (Entries{{"Powerkeep.lnk", "USB-Ladeeinstellungen.lnk"},
                               {"Uninstall Powerkeep.lnk", "Powerkeep deinstallieren.lnk"}}));
    EXPECT_TRUE(Logged("Powerkeep: 2 entries named under another language given their base names"))
        << g_log;
}

// A name too long for a path is left alone and logged, never cut into a
// shorter name; the catalogue's other pairs still count.
TEST_F(shippedSetupAction, LeavesANameTooLongForAPath) {
    Installed();
    Catalogue("German",
              AppLine() + Pair(0, "Powerkeep.lnk", std::string(300, 'x') + ".lnk") +
                  Pair(1, "Uninstall Powerkeep.lnk", "Powerkeep deinstallieren.lnk"),
              "PWKMSG.ini");
    Make({"Powerkeep deinstallieren.lnk"});

    EXPECT_EQ(Run("RestoreEntries"), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(List(), (Entries{{"Uninstall Powerkeep.lnk", "Powerkeep deinstallieren.lnk"}}));
    EXPECT_TRUE(Logged("Powerkeep: 1 entries named under another language given their base names"))
        << g_log;
    EXPECT_TRUE(Logged("Powerkeep: 1 paths longer than MAX_PATH left alone")) << g_log;
}

// A failure leaves the entries as they are, is logged, and never fails the
// installation.
TEST_F(shippedSetupAction, FailuresLeaveTheEntriesAndSucceed) {
    struct Case {
        const char* what;
        bool menuglot;
        bool data;  // CustomActionData: the install folder, or nothing
        const char* entry;
        std::string log;
    };
    const Case cases[] = {
        {"Menuglot missing, translate", false, true, "TranslateEntries",
         "Powerkeep: TranslateStartMenu: cannot load " + install_ + "Menuglot.dll (error 126)"},
        {"Menuglot missing, restore", false, true, "RestoreEntries",
         "Powerkeep: RestoreStartMenu: cannot load " + install_ + "Menuglot.dll (error 126)"},
        {"no CustomActionData", true, false, "TranslateEntries",
         "Powerkeep: TranslateStartMenu: no install folder in CustomActionData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Installed(c.menuglot, c.data);
        Make(entries_);
        g_log.clear();

        EXPECT_EQ(Run(c.entry), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(List(), Fresh(entries_));
        EXPECT_TRUE(Logged(c.log)) << g_log;
    }
}

}  // namespace
