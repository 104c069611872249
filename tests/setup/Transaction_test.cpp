// The package as one transaction that stays inside its own folders: each
// phase failing at a chosen point (test-only variants of the package with
// one failing deferred action, run when PKFAIL is set), versions that differ
// only in the fourth field, catalogues missing or changed before a repair or
// a removal, catalogues that name other folders, and the program open
// while the installer wants its file.
#include <windows.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "LanguageUnderTest.h"
#include "SetupRig.h"
#include "ShippedLang.h"
#include "SimDriverInstall.h"
#include "TestFiles.h"
#include "UiProbe.h"

using namespace setuptest;

namespace {

// The variants, each the test package with its failing action at one point.
const Package kFailAfterTranslate{PK_FAIL_AFTER_TRANSLATE_MSI_W, PK_VERSION_W};
const Package kFailLate{PK_FAIL_LATE_MSI_W, PK_VERSION_W};
const Package kFailLateUpgrade{PK_FAIL_LATE_UPGRADE_MSI_W, PK_UPGRADE_VERSION_W};
const Package kFailAfterRemoveShortcuts{PK_FAIL_AFTER_REMOVE_SHORTCUTS_MSI_W, PK_VERSION_W};
// The test package that copies PKSWAPFROM over PKSWAPTO after the files are
// installed and before the entries are localized.
const Package kSwapsAFile{PK_SWAPS_A_FILE_MSI_W, PK_VERSION_W};

// What an installation leaves on the machine, to compare before and after.
struct Machine {
    std::vector<std::wstring> files, entries, products, arpVersions;
    std::wstring version;
};

Machine Snapshot() {
    Machine m;
    m.files = TreeOf(DefaultInstallDir());
    m.entries = TreeOf(StartMenuDir());
    m.products = InstalledProducts();
    for (const ArpEntry& e : ArpEntries()) m.arpVersions.push_back(e.version);
    m.version = ProductValue(L"Version");
    return m;
}

// Wine unregisters the product after a failed removal (its UnpublishProduct
// runs on the way out of the failed script); Windows keeps the registration,
// so there the Add/Remove Programs entry and the product stay too.
enum class Registration { Kept, DroppedByWine };

void ExpectSame(const Machine& before, const Machine& after,
                Registration registration = Registration::Kept) {
    EXPECT_EQ(after.files, before.files) << "files";
    EXPECT_EQ(after.entries, before.entries) << "Start-menu entries";
    EXPECT_EQ(after.version, before.version) << "Version";
    if (registration == Registration::Kept) {
        EXPECT_EQ(after.products, before.products) << "installed products";
        EXPECT_EQ(after.arpVersions, before.arpVersions) << "Add/Remove Programs entries";
    } else {
        EXPECT_TRUE(after.products.empty()) << "Wine kept the registration: test it whole";
        EXPECT_TRUE(after.arpVersions.empty()) << "Wine kept the entry: test it whole";
    }
}

class setupTransaction : public CleanPrefixTest {
protected:
    void SetUp() override {
        CleanPrefixTest::SetUp();
        if (HasFatalFailure()) return;
        lang_ = pktest::CurrentLanguage();
        localized_ = EntryNames(lang_.catalogue, L"LocalName");
    }

    // The installed catalogue of the system's language.
    std::wstring InstalledCatalogue() const {
        return DefaultInstallDir() + lang_.folder + L"\\PWKMSG.ini";
    }

    pktest::LanguageUnderTest lang_;
    std::vector<std::wstring> localized_;
};

// A failed installation, early (right after the entries got their
// localized names) or late (after everything else), leaves nothing.
TEST_F(setupTransaction, FailedInstallationLeavesNothing) {
    for (const Package* pkg : {&kFailAfterTranslate, &kFailLate}) {
        SCOPED_TRACE(testing::PrintToString(pkg->path));
        MsiRun run = Install(*pkg, L"PKFAIL=1");
        EXPECT_EQ(run.exitCode, kFatal) << run.log;
        EXPECT_NE(run.log.find("Powerkeep: UndoTranslateEntries: "), std::string::npos) << run.log;
        ExpectNothingLeft(DefaultInstallDir());
        RemoveEverything();
    }
}

// A failed upgrade. The old version's removal comes right after
// InstallInitialize, inside the transaction, so on Windows the old version
// stays installed as it was. Wine runs that removal at once, as a finished
// installation of its own, whatever its place; what it shows is the new
// version's part rolled back whole: nothing of either version is left.
TEST_F(setupTransaction, FailedUpgradeRollsTheNewVersionBack) {
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    MsiRun run = Install(kFailLateUpgrade, L"PKFAIL=1");
    EXPECT_EQ(run.exitCode, kFatal) << run.log;
    size_t initialize = run.log.find(": InstallInitialize.");
    size_t removeOld = run.log.find(": RemoveExistingProducts.");
    ASSERT_NE(removeOld, std::string::npos) << run.log;
    EXPECT_LT(initialize, removeOld) << "the old version is removed outside the transaction";
    EXPECT_NE(run.log.find("Powerkeep: UndoTranslateEntries: "), std::string::npos) << run.log;
    ExpectNothingLeft(DefaultInstallDir());
}

// Wine unregisters the product after a failed removal but keeps its files:
// installing the package again over them makes it removable.
void ReinstallOverWhatWineKept(const Package& pkg) {
    if (!InstalledProducts().empty()) return;
    MsiRun run = Install(pkg);
    EXPECT_EQ(run.exitCode, kSuccess) << run.log;
}

// How the Start-menu folder looks when a removal, repair or upgrade begins;
// each layout made from the installed entries (localized0 and localized1,
// the catalogue's localized names of its entries 0 and 1).
enum class Layout {
    AsInstalled,
    BaseNamedTwin,     // a copy of entry 0 under its base name besides it
    TwoLocalNames,     // a copy of entry 0 under another language's name
    PercentNames,      // both entries under names holding % and %41
};

// The phase that fails, with the variant it runs and what it leaves:
// Windows leaves each phase as it was; Wine runs the old version's removal
// of an upgrade as a finished installation of its own (see
// FailedUpgradeRollsTheNewVersionBack), so there nothing is left. A failed
// repair is not among them: Wine runs no rollback script at all when
// REINSTALL is set (and rolls a maintenance installation back wrongly), so
// the repair's rollback is shown by the action's own tests
// (tests/x86/SetupActionShipped_test.cpp) only.
enum class Phase { Removal, Upgrade };

class setupRollback : public setupTransaction,
                      public testing::WithParamInterface<std::tuple<Phase, Layout>> {
protected:
    // Changes the installed entries into the layout.
    void MakeLayout(Layout layout) {
        std::wstring dir = StartMenuDir() + L"\\";
        std::wstring local0 = pkcat::ReadW(lang_.catalogue, L"SMLocalize", L"LocalName0");
        std::wstring local1 = pkcat::ReadW(lang_.catalogue, L"SMLocalize", L"LocalName1");
        switch (layout) {
            case Layout::AsInstalled:
                break;
            case Layout::BaseNamedTwin:
                ASSERT_TRUE(CopyFileW((dir + local0).c_str(), (dir + L"Powerkeep.lnk").c_str(), TRUE));
                break;
            case Layout::TwoLocalNames:
                // The Dutch name: no language the tests run under.
                ASSERT_TRUE(CopyFileW((dir + local0).c_str(),
                                      (dir + L"Instellingen voor USB-opladen.lnk").c_str(), TRUE));
                break;
            case Layout::PercentNames:
                // Pairs only the test variants list (tests/setup/CMakeLists.txt).
                ASSERT_TRUE(MoveFileW((dir + local0).c_str(), (dir + L"100% Powerkeep.lnk").c_str()));
                ASSERT_TRUE(MoveFileW((dir + local1).c_str(), (dir + L"%41 Gone.lnk").c_str()));
                break;
        }
    }
};

TEST_P(setupRollback, LeavesTheStartMenuAsBefore) {
    Phase phase = std::get<0>(GetParam());
    Layout layout = std::get<1>(GetParam());
    const Package& installed = phase == Phase::Removal ? kFailAfterRemoveShortcuts : kFailLate;
    ASSERT_EQ(Install(installed).exitCode, kSuccess);
    ASSERT_EQ(TreeOf(StartMenuDir()), localized_);
    ASSERT_NO_FATAL_FAILURE(MakeLayout(layout));
    Machine before = Snapshot();

    MsiRun run;
    switch (phase) {
        case Phase::Removal:
            run = Msiexec(L"/x \"" + installed.path + L"\" PKFAIL=1");
            break;
        case Phase::Upgrade:
            run = Install(kFailLateUpgrade, L"PKFAIL=1");
            break;
    }
    EXPECT_EQ(run.exitCode, kFatal) << run.log;
    if (phase == Phase::Upgrade) {
        // Wine's removal of the old version is a finished installation of
        // its own (and writes nothing to this log): its restore and its
        // commit took every entry of the layout away, a set-aside one
        // included; the new version's part is rolled back.
        EXPECT_NE(run.log.find("Powerkeep: UndoTranslateEntries: "), std::string::npos) << run.log;
        ExpectNothingLeft(DefaultInstallDir());
        return;
    }
    // The restore followed the layout's plan: each localized entry given its
    // base name, a second entry for a base name set aside.
    int localized = 0;
    for (const wchar_t* n : {L"0", L"1"})
        localized += pkcat::ReadW(lang_.catalogue, L"SMLocalize", (std::wstring(L"LocalName") + n).c_str()) !=
                     pkcat::ReadW(lang_.catalogue, L"SMLocalize", (std::wstring(L"BaseName") + n).c_str());
    const int renamed = layout == Layout::PercentNames    ? 2
                        : layout == Layout::BaseNamedTwin ? localized - 1
                                                          : localized;
    const int setAside = layout == Layout::BaseNamedTwin || layout == Layout::TwoLocalNames;
    EXPECT_NE(run.log.find("Powerkeep: RestoreEntries: " + std::to_string(renamed) + " entries renamed, " +
                           std::to_string(setAside) + " set aside, 0 set-aside removed"),
              std::string::npos)
        << run.log;
    // The twin of the restore ran.
    EXPECT_NE(run.log.find("Powerkeep: UndoRestoreEntries: "), std::string::npos) << run.log;
    ExpectSame(before, Snapshot(), Registration::DroppedByWine);
    ReinstallOverWhatWineKept(installed);
}

using RollbackCase = std::tuple<Phase, Layout>;

std::string RollbackCaseName(const testing::TestParamInfo<RollbackCase>& info) {
    const char* phases[] = {"Removal", "Upgrade"};
    const char* layouts[] = {"AsInstalled", "BaseNamedTwin", "TwoLocalNames", "PercentNames"};
    return std::string(phases[static_cast<int>(std::get<0>(info.param))]) +
           layouts[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Phases, setupRollback,
    testing::Combine(testing::Values(Phase::Removal, Phase::Upgrade),
                     testing::Values(Layout::AsInstalled, Layout::BaseNamedTwin,
                                     Layout::TwoLocalNames, Layout::PercentNames)),
    RollbackCaseName);

// A package that differs from the installed one only in the fourth field,
// and another build of the installed version (another program: another
// commit, or the signed build of this one), replace it in place, in every
// order: each is another product, and the installer compares three fields,
// so none is ever installed beside it.
TEST_F(setupTransaction, OtherBuildsOfTheVersionReplaceInPlace) {
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    std::vector<std::wstring> first = InstalledProducts();
    const std::wstring program = DefaultInstallDir() + L"PowerkeepMain.exe";
    const std::string firstProgram = pktest::ReadBytesFile(program);
    std::vector<std::wstring> last = first;
    for (const Package* pkg : {&BuildPackage(), &OtherBuildPackage(), &TestPackage()}) {
        SCOPED_TRACE(testing::PrintToString(pkg->path));
        MsiRun run = Install(*pkg);
        ASSERT_EQ(run.exitCode, kSuccess) << run.log;
        std::vector<std::wstring> products = InstalledProducts();
        EXPECT_EQ(products.size(), 1u);
        EXPECT_NE(products, last) << "another product";
        last = products;
        EXPECT_EQ(pktest::ReadBytesFile(program) == firstProgram, pkg != &OtherBuildPackage());
        EXPECT_EQ(ProductValue(L"Version"), pkg->version);
        std::vector<ArpEntry> arp = ArpEntries();
        ASSERT_EQ(arp.size(), 1u);
        EXPECT_EQ(arp[0].version, pkg->version);
        EXPECT_EQ(TreeOf(StartMenuDir()), localized_);
    }
    EXPECT_EQ(InstalledProducts(), first);
}

// The installed catalogue of the system's language missing or changed
// before a repair or a removal: the repair leaves the package's entries
// once, the removal leaves nothing. A repair brings a missing catalogue
// back, and the entries are localized again. A changed one Windows keeps
// (a file the user changed); Wine's repair puts the package's back before
// the entries are localized, so the package under test changes it again
// right after, as Windows would have kept it: the action refuses its
// names, and the entries keep their base names.
TEST_F(setupTransaction, RepairAndRemovalWhateverTheCatalogue) {
    struct Case {
        const char* what;
        bool changed;  // changed names; else the catalogue is deleted
        bool repair;
    };
    const Case cases[] = {
        {"missing, repair", false, true},
        {"missing, removal", false, false},
        {"changed, repair", true, true},
        {"changed, removal", true, false},
    };
    const std::vector<std::wstring> bases = EntryNames(lang_.catalogue, L"BaseName");
    pktest::ScratchDir scratch(L"changed");
    const std::wstring changed = scratch / L"PWKMSG.ini";
    pktest::WriteUtf16File(changed, L"[SMLocalize]\r\nAppName=Powerkeep\r\n"
                                    L"BaseName0=Powerkeep.lnk\r\nLocalName0=Changed.lnk\r\n"
                                    L"BaseName1=Uninstall Powerkeep.lnk\r\nLocalName1=Gone.lnk\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Install(kSwapsAFile).exitCode, kSuccess);
        ASSERT_EQ(TreeOf(StartMenuDir()), localized_);
        if (c.changed) {
            ASSERT_TRUE(CopyFileW(changed.c_str(), InstalledCatalogue().c_str(), FALSE));
        } else {
            ASSERT_TRUE(DeleteFileW(InstalledCatalogue().c_str()));
        }
        if (c.repair) {
            std::wstring properties = L"REINSTALL=ALL REINSTALLMODE=vomus";
            if (c.changed)
                properties += L" PKSWAPFROM=\"" + changed + L"\" PKSWAPTO=\"" + InstalledCatalogue() + L"\"";
            MsiRun run = Install(kSwapsAFile, properties);
            ASSERT_EQ(run.exitCode, kSuccess) << run.log;
            EXPECT_EQ(TreeOf(StartMenuDir()), c.changed ? bases : localized_);
            if (c.changed) {
                EXPECT_NE(run.log.find("a name the package does not list: Changed.lnk"),
                          std::string::npos)
                    << run.log;
            }
        }
        EXPECT_EQ(Remove(kSwapsAFile).exitCode, kSuccess);
        ExpectNothingLeft(DefaultInstallDir());
        RemoveEverything();
    }
}

// The catalogue of the system's language, the one Language.ini names,
// changed to name another folder of the Programs folder: a repair and a
// removal rename nothing there. (Wine's repair puts the package's
// catalogue back before the entries are localized, where Windows keeps a
// changed one; the package under test changes it again right after.)
TEST_F(setupTransaction, OtherFoldersAreNeverTouched) {
    struct Case {
        const char* what;
        std::wstring appName;
        std::wstring base, local;
    };
    const Case cases[] = {
        {"another vendor's folder", L"OtherVendor", L"Tool.lnk", L"Werkzeug.lnk"},
        {"the Startup folder", L"StartUp", L"notes.txt", L"notes.lnk"},
    };
    wchar_t programs[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, programs, CSIDL_COMMON_PROGRAMS, TRUE));
    for (const Case& c : cases) {
        for (bool repair : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (repair ? ", repair" : ", removal"));
            ASSERT_EQ(Install(kSwapsAFile).exitCode, kSuccess);
            std::wstring other = std::wstring(programs) + L"\\" + c.appName;
            pktest::MakeDirs(other);
            pktest::WriteBytesFile(other + L"\\" + c.base, "theirs");
            pktest::ScratchDir scratch(L"hostile");
            const std::wstring hostile = scratch / L"PWKMSG.ini";
            pktest::WriteUtf16File(hostile,
                                   L"[SMLocalize]\r\nAppName=" + c.appName + L"\r\nBaseName0=" +
                                       c.local + L"\r\nLocalName0=" + c.base + L"\r\nBaseName1=" +
                                       c.base + L"\r\nLocalName1=" + c.local + L"\r\n");
            ASSERT_TRUE(CopyFileW(hostile.c_str(), InstalledCatalogue().c_str(), FALSE));
            MsiRun run = repair ? Install(kSwapsAFile, L"REINSTALL=ALL REINSTALLMODE=vomus PKSWAPFROM=\"" +
                                                         hostile + L"\" PKSWAPTO=\"" +
                                                         InstalledCatalogue() + L"\"")
                                : Remove(kSwapsAFile);
            EXPECT_EQ(run.exitCode, kSuccess) << run.log;
            EXPECT_EQ(TreeOf(other), std::vector<std::wstring>{c.base});
            EXPECT_EQ(pktest::ReadBytesFile(other + L"\\" + c.base), "theirs");
            pktest::RemoveTree(other);
            if (repair) {
                EXPECT_NE(run.log.find(" names the folder "), std::string::npos) << run.log;
                EXPECT_EQ(Remove(kSwapsAFile).exitCode, kSuccess);
            }
            RemoveEverything();
        }
    }
}

// The program open while the installer wants its file: Windows Installer's
// Restart Manager asks the dialog to close (WM_QUERYENDSESSION, then
// WM_ENDSESSION, with ENDSESSION_CLOSEAPP), or sends WM_CLOSE. Wine's
// installer has no Restart Manager (it replaces an open file at the next
// start and exits with 3010), so the test asks as Restart Manager does; then
// the removal finds the file free.
TEST_F(setupTransaction, ProgramClosesWhenTheInstallerAsks) {
    struct Way {
        const char* what;
        bool endSession;  // else WM_CLOSE
    };
    const Way ways[] = {{"Restart Manager's end of session", true}, {"WM_CLOSE", false}};
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    pktest::SimDriverInstall driver;
    std::wstring exe = DefaultInstallDir() + L"PowerkeepMain.exe";
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        std::wstring cmd = L"\"" + exe + L"\"";
        ASSERT_TRUE(CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &pi));
        HWND dlg = pktest::WaitForWindow(pi.dwProcessId, 20000);
        EXPECT_TRUE(dlg) << "the installed program shows no dialog";
        if (dlg && way.endSession) {
            DWORD_PTR allowed = 0;
            EXPECT_TRUE(SendMessageTimeoutW(dlg, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP,
                                            SMTO_ABORTIFHUNG, 5000, &allowed));
            EXPECT_EQ(allowed, static_cast<DWORD_PTR>(TRUE)) << "the dialog refused to close";
            SendMessageTimeoutW(dlg, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG,
                                5000, nullptr);
        } else if (dlg) {
            PostMessageW(dlg, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0) << "still running";
        DWORD code = ~0u;
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(code, 0u);
        TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    MsiRun run = Remove(TestPackage());
    EXPECT_EQ(run.exitCode, kSuccess) << run.log;
    ExpectNothingLeft(DefaultInstallDir());
}

}  // namespace
