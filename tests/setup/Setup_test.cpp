// The package as an administrator deploys it: silent install, the installed
// program, upgrade, downgrade, repair, a custom folder and removal, each
// through the real msiexec of this test prefix.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DialogInput.h"
#include "LanguageUnderTest.h"
#include "ProgramRun.h"
#include "SetupRig.h"
#include "ShippedLang.h"
#include "SimDriverInstall.h"
#include "TestFiles.h"
#include "UiProbe.h"

using namespace setuptest;

namespace {

// The Start-menu folder holds exactly the catalogue's localized entries.
void ExpectLocalizedEntries(const std::wstring& catalogue) {
    EXPECT_EQ(TreeOf(StartMenuDir()), EntryNames(catalogue, L"LocalName"));
}

// The last action the log shows begun ("Action start 12:00:00: Name.").
std::string LastActionBegun(const std::string& log) {
    const std::string mark = "Action start ";
    size_t at = log.rfind(mark);
    if (at == std::string::npos) return "";
    size_t name = log.find(": ", at);
    size_t end = log.find_first_of(".\r\n", name == std::string::npos ? at : name + 2);
    if (name == std::string::npos || end == std::string::npos) return "";
    return log.substr(name + 2, end - name - 2);
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The maker's folder in Program Files (the default install folder's parent).
std::wstring MakersFolder() {
    std::wstring dir = DefaultInstallDir();
    dir.pop_back();
    return dir.substr(0, dir.rfind(L'\\'));
}

std::wstring CatalogueOf(LANGID id) { return pkcat::CataloguePath(pkcat::FolderForLanguage(id)); }

class setupPackage : public CleanPrefixTest {
protected:
    static void ExpectInstalled(const Package& pkg, const std::wstring& dir) {
        EXPECT_EQ(ProductValue(L"Version"), pkg.version);
        std::vector<ArpEntry> arp = ArpEntries();
        ASSERT_EQ(arp.size(), 1u) << "one Add/Remove Programs entry";
        EXPECT_EQ(arp[0].version, pkg.version);
        EXPECT_EQ(arp[0].location, dir);
        EXPECT_TRUE(pktest::FileExists(dir + L"PowerkeepMain.exe"));
    }
};

// A package whose deferred action never ends: the test fails naming the hang,
// and the hung msiexec and the program it started are ended. Only run with
// a later test of setupPackage, which then passes (see CMakeLists.txt).
class setupTimeout : public setupPackage {};

TEST_F(setupTimeout, NeverEndingActionFailsNamingTheHang) {
    MsiRun run = Msiexec(L"/i \"" + NeverEndingPackage().path + L"\"", "", 30000);
    EXPECT_FALSE(run.ended) << "the never-ending package ended: exit code " << run.exitCode;
    EXPECT_TRUE(pktest::ProcessesNamed(L"msiexec.exe").empty()) << "a msiexec still runs";
    EXPECT_TRUE(pktest::ProcessesNamed(L"ping.exe").empty()) << "the action's program still runs";
    // The ended installation left its files unregistered; the package
    // installed over them can be removed whole. The maker's folder was
    // there before that installation, so it is not among the folders it
    // made (POWERKEEPMADEFOLDERS), and Wine, which handles the package's
    // RemoveFolder row for it before it deletes the files, leaves it at the
    // removal: it goes here, or every later test that installs into Program
    // Files would find it (the installation then does not count it as made
    // either, and its removal leaves it too).
    EXPECT_EQ(Install(TestPackage()).exitCode, kSuccess);
    EXPECT_EQ(Remove(TestPackage()).exitCode, kSuccess);
    ExpectNothingLeft(DefaultInstallDir());
    RemoveDirectoryW(MakersFolder().c_str());
    EXPECT_FALSE(pktest::FileExists(MakersFolder())) << "Norvale folder left, not empty";
}

// Everything the package writes, and removal under the same language.
TEST_F(setupPackage, SilentInstallWritesEverythingAndRemovalTakesItAway) {
    MsiRun run = Install(TestPackage());
    ASSERT_EQ(run.exitCode, kSuccess) << run.log;
    std::wstring dir = DefaultInstallDir();

    // The program, Menuglot, the map and every shipped language folder.
    std::vector<std::wstring> expected = {L"Language.ini", L"Menuglot.dll", L"PowerkeepMain.exe"};
    for (const std::wstring& folder : pkcat::Folders()) {
        expected.push_back(folder + L"\\");
        expected.push_back(folder + L"\\PWKMSG.ini");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(dir), expected);
    EXPECT_EQ(pktest::ReadBytesFile(dir + L"German\\PWKMSG.ini"),
              pktest::ReadBytesFile(pkcat::CataloguePath(L"German")));

    ExpectInstalled(TestPackage(), dir);
    ArpEntry arp = ArpEntries().at(0);
    EXPECT_EQ(arp.publisher, L"Norvale");
    EXPECT_EQ(arp.noModify, 1u);
    // Wine writes no DisplayIcon; the icon the product registered is the
    // one Add/Remove Programs shows on Windows.
    std::wstring icon = ProductIcon();
    EXPECT_NE(icon.find(L"powerkeep.ico"), std::wstring::npos) << testing::PrintToString(icon);
    EXPECT_TRUE(pktest::FileExists(icon)) << testing::PrintToString(icon);
    // The source of the events unattended runs write, with the program's
    // message table.
    pktest::RegKey events(HKEY_LOCAL_MACHINE, kEventSourceKey, KEY_READ | KEY_WOW64_64KEY);
    EXPECT_EQ(events.ReadString(L"EventMessageFile"), dir + L"PowerkeepMain.exe");
    EXPECT_EQ(events.ReadDword(L"TypesSupported"), 7u);

    // The catalogue's entries, the program's and the one that removes it.
    std::wstring catalogue = pkcat::CataloguePath(L"English");
    std::wstring programEntry = pkcat::ReadW(catalogue, L"SMLocalize", L"LocalName0");
    std::wstring uninstallEntry = pkcat::ReadW(catalogue, L"SMLocalize", L"LocalName1");
    ExpectLocalizedEntries(catalogue);
    Link program = ReadLink(StartMenuDir() + L"\\" + programEntry);
    EXPECT_EQ(program.target, dir + L"PowerkeepMain.exe");
    Link uninstall = ReadLink(StartMenuDir() + L"\\" + uninstallEntry);
    EXPECT_NE(uninstall.target.find(L"msiexec.exe"), std::wstring::npos)
        << testing::PrintToString(uninstall.target);
    ASSERT_EQ(InstalledProducts().size(), 1u);
    EXPECT_EQ(uninstall.arguments, L"/x " + InstalledProducts()[0]);
    EXPECT_NE(run.log.find("Powerkeep: TranslateStartMenu("), std::string::npos);

    run = Remove(TestPackage());
    EXPECT_EQ(run.exitCode, kSuccess) << run.log;
    ExpectNothingLeft(dir);
    EXPECT_FALSE(pktest::FileExists(MakersFolder())) << "Norvale folder left";
}

// Under the run's system language (English, German, Japanese): the entries
// carry that catalogue's names, and the installed program runs and shows the
// installed version in its About box.
class setupLanguage : public setupPackage {};

TEST_F(setupLanguage, EntriesAndInstalledProgram) {
    pktest::LanguageUnderTest lang = pktest::CurrentLanguage();
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    ExpectLocalizedEntries(lang.catalogue);

    pktest::SimDriverInstall driver;
    std::wstring exe = DefaultInstallDir() + L"PowerkeepMain.exe";
    pktest::ProgramProcess program;
    ASSERT_TRUE(program.Start(exe, L"\"" + exe + L"\"", L"")) << "cannot start the installed program";
    HWND dlg = pktest::WaitForWindow(program.Pid(), 20000);
    EXPECT_TRUE(dlg) << "the installed program shows no dialog within 20 s";
    if (dlg) {
        pktest::PostSysCommand(dlg, 10000);  // About
        HWND box = pktest::WaitForWindow(program.Pid(), 10000, pktest::kDialogClass, dlg);
        EXPECT_TRUE(box) << "no About box within 10 s";
        if (box) {
            std::wstring text = pktest::MessageBoxText(box);
            std::wstring tail = L" " + TestPackage().version;
            EXPECT_TRUE(text.size() > tail.size() &&
                        text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
                << testing::PrintToString(text);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(pktest::WaitForWindowGone(box, 10000)) << "the About box stays after OK";
        }
        pktest::PostSysCommand(dlg, SC_CLOSE);
    }
    program.WaitExit(15000);
    EXPECT_FALSE(program.Running()) << "the installed program did not end within 15 s of its close";
    program.Kill();

    EXPECT_EQ(Remove(TestPackage()).exitCode, kSuccess);
    ExpectNothingLeft(DefaultInstallDir());
}

// A higher version replaces the installed one in place; the older package
// is then refused, with its message, and changes nothing.
TEST_F(setupPackage, UpgradeInPlaceAndDowngradeRefused) {
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    std::vector<std::wstring> before = InstalledProducts();
    MsiRun run = Install(UpgradePackage());
    ASSERT_EQ(run.exitCode, kSuccess) << run.log;
    ExpectInstalled(UpgradePackage(), DefaultInstallDir());
    std::vector<std::wstring> after = InstalledProducts();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after, before) << "a new product code per version";
    ExpectLocalizedEntries(pkcat::CataloguePath(L"English"));

    std::vector<std::wstring> files = TreeOf(DefaultInstallDir());
    run = Install(TestPackage());
    EXPECT_EQ(run.exitCode, kFatal);
    // Wine shows no launch-condition message under /qn and logs none; the
    // log shows the newer product found and the launch conditions as the
    // last action begun, before any change.
    EXPECT_NE(run.log.find("WIX_DOWNGRADE_DETECTED = {"), std::string::npos) << run.log;
    EXPECT_EQ(LastActionBegun(run.log), "LaunchConditions") << run.log;
    ExpectInstalled(UpgradePackage(), DefaultInstallDir());
    EXPECT_EQ(InstalledProducts(), after);
    EXPECT_EQ(TreeOf(DefaultInstallDir()), files);
    ExpectLocalizedEntries(pkcat::CataloguePath(L"English"));

    EXPECT_EQ(Remove(UpgradePackage()).exitCode, kSuccess);
    ExpectNothingLeft(DefaultInstallDir());
}

// Repair brings back a deleted file and leaves each entry once, localized.
TEST_F(setupPackage, RepairRestoresFilesAndEntries) {
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    std::wstring dir = DefaultInstallDir();
    std::vector<std::wstring> files = TreeOf(dir);
    ASSERT_TRUE(DeleteFileW((dir + L"PowerkeepMain.exe").c_str()));
    ASSERT_TRUE(DeleteFileW((dir + L"Japanese\\PWKMSG.ini").c_str()));

    MsiRun run = Install(TestPackage(), L"REINSTALL=ALL REINSTALLMODE=vomus");
    ASSERT_EQ(run.exitCode, kSuccess) << run.log;
    EXPECT_EQ(TreeOf(dir), files);
    ExpectLocalizedEntries(pkcat::CataloguePath(L"English"));
    ExpectInstalled(TestPackage(), dir);

    EXPECT_EQ(Remove(TestPackage()).exitCode, kSuccess);
    ExpectNothingLeft(dir);
}

// A folder given at the first installation holds the product through the
// upgrade and a repair, and removal takes it away with the folder the
// installation made above it; nothing is made in Program Files.
TEST_F(setupPackage, CustomInstallDirThroughUpgradeAndRemoval) {
    const std::wstring parent = L"C:\\Fleet Tools \u00C4";
    const std::wstring dir = parent + L"\\PK\\";
    ASSERT_FALSE(pktest::FileExists(parent)) << "left by an earlier run";
    ASSERT_FALSE(pktest::FileExists(MakersFolder())) << "left by an earlier run";
    ASSERT_EQ(Install(TestPackage(), L"INSTALLDIR=\"" + dir + L"\"").exitCode, kSuccess);
    ExpectInstalled(TestPackage(), dir);
    EXPECT_FALSE(pktest::FileExists(MakersFolder())) << "an empty maker's folder made";
    ExpectLocalizedEntries(pkcat::CataloguePath(L"English"));
    EXPECT_EQ(ReadLink(StartMenuDir() + L"\\" +
                       pkcat::ReadW(pkcat::CataloguePath(L"English"), L"SMLocalize", L"LocalName0"))
                  .target,
              dir + L"PowerkeepMain.exe");

    ASSERT_EQ(Install(UpgradePackage()).exitCode, kSuccess);
    ExpectInstalled(UpgradePackage(), dir);
    EXPECT_FALSE(pktest::FileExists(MakersFolder()));

    ASSERT_TRUE(DeleteFileW((dir + L"Menuglot.dll").c_str()));
    ASSERT_EQ(Install(UpgradePackage(), L"REINSTALL=ALL REINSTALLMODE=vomus").exitCode, kSuccess);
    EXPECT_TRUE(pktest::FileExists(dir + L"Menuglot.dll"));
    EXPECT_FALSE(pktest::FileExists(MakersFolder()));
    ExpectLocalizedEntries(pkcat::CataloguePath(L"English"));

    EXPECT_EQ(Remove(UpgradePackage()).exitCode, kSuccess);
    ExpectNothingLeft(dir);
    EXPECT_FALSE(pktest::FileExists(parent)) << "the folder the installation made is left";
    EXPECT_FALSE(pktest::FileExists(MakersFolder()));
}

// Only what the installation made goes: a folder that existed before stays,
// with what it holds.
TEST_F(setupPackage, RemovalKeepsFoldersItDidNotMake) {
    const std::wstring parent = L"C:\\Shared Tools";
    const std::wstring dir = parent + L"\\Norvale\\PK\\";
    pktest::MakeDirs(parent);
    ASSERT_EQ(Install(TestPackage(), L"INSTALLDIR=\"" + dir + L"\"").exitCode, kSuccess);
    ExpectInstalled(TestPackage(), dir);
    EXPECT_EQ(Remove(TestPackage()).exitCode, kSuccess);
    ExpectNothingLeft(dir);
    EXPECT_FALSE(pktest::FileExists(parent + L"\\Norvale")) << "made by the installation";
    EXPECT_TRUE(pktest::FileExists(parent)) << "there before the installation";
    EXPECT_TRUE(RemoveDirectoryW(parent.c_str())) << "cannot remove " << GetLastError();
}

// An install folder whose name has no form in the system's ANSI code page
// (Cyrillic under 1252, Hiragana under 932) is localized all the same: the
// action hands Menuglot its own folder, never the install folder; under
// UTF-8 (65001) every name has one. Removal gives the base names back.
TEST_F(setupPackage, InstallDirOutsideTheCodePageIsLocalized) {
    pktest::LanguageUnderTest lang = pktest::CurrentLanguage();
    const std::wstring parent = L"C:\\\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B \u3042";
    const std::wstring dir = parent + L"\\Powerkeep\\";
    MsiRun run = Install(TestPackage(), L"INSTALLDIR=\"" + dir + L"\"");
    ASSERT_EQ(run.exitCode, kSuccess) << run.log;
    ExpectInstalled(TestPackage(), dir);
    ExpectLocalizedEntries(lang.catalogue);
    EXPECT_EQ(run.log.find("has no exact form"), std::string::npos) << run.log;

    ASSERT_TRUE(DeleteFileW((dir + L"PowerkeepMain.exe").c_str()));
    run = Install(TestPackage(), L"REINSTALL=ALL REINSTALLMODE=vomus");
    ASSERT_EQ(run.exitCode, kSuccess) << run.log;
    ExpectLocalizedEntries(lang.catalogue);

    run = Remove(TestPackage());
    EXPECT_EQ(run.exitCode, kSuccess) << run.log;
    EXPECT_NE(run.log.find("Powerkeep: RestoreEntries: "), std::string::npos) << run.log;
    ExpectNothingLeft(dir);
    EXPECT_FALSE(pktest::FileExists(parent)) << "the folder the installation made is left";
}

// A custom INSTALLDIR is taken only below folders that nobody but the
// administrators can change, up to the drive's root. The test gives two
// folders above it their permissions; Wine keeps only the entries of the
// owner (its one user, which the action trusts only on Wine) and of
// Everyone, so those are what it varies (FolderTrust_test.cpp decides on
// Windows' own descriptors).
TEST_F(setupPackage, CustomInstallDirOnlyBelowAdministratorsFolders) {
    const wchar_t* const kWrite = L"(A;OICI;0x1301bf;;;WD)";
    const wchar_t* const kRead = L"(A;OICI;0x1200a9;;;WD)";
    const std::wstring top = L"C:\\Shared Tools", parent = top + L"\\Admins";
    const std::wstring dir = parent + L"\\Powerkeep\\";
    struct Case {
        const char* what;
        const wchar_t* topEveryone;     // Everyone's entry on each folder
        const wchar_t* parentEveryone;
        const std::wstring* refused;    // the folder at fault; null: installs
    };
    const Case cases[] = {
        {"below a folder everyone can write", kRead, kWrite, &parent},
        {"below folders only administrators can write", kRead, kRead, nullptr},
        {"below an administrators' folder in one everyone can write", kWrite, kRead, &top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pktest::MakeDirs(parent);
        // The deeper folder first: Wine gives a folder whose permissions are
        // set below one that Everyone may write Everyone's write as well.
        for (auto folder : {std::make_pair(&parent, c.parentEveryone), std::make_pair(&top, c.topEveryone)}) {
            std::wstring sddl = std::wstring(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)") + folder.second;
            PSECURITY_DESCRIPTOR sd = nullptr;
            ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
                sddl.c_str(), SDDL_REVISION_1, &sd, nullptr));
            BOOL present = FALSE, defaulted = FALSE;
            PACL dacl = nullptr;
            GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
            EXPECT_EQ(SetNamedSecurityInfoW(const_cast<LPWSTR>(folder.first->c_str()), SE_FILE_OBJECT,
                                            DACL_SECURITY_INFORMATION |
                                                PROTECTED_DACL_SECURITY_INFORMATION,
                                            nullptr, nullptr, dacl, nullptr),
                      static_cast<DWORD>(ERROR_SUCCESS));
            LocalFree(sd);
        }

        MsiRun run = Install(TestPackage(), L"INSTALLDIR=\"" + dir + L"\"");
        if (!c.refused) {
            ASSERT_EQ(run.exitCode, kSuccess) << run.log;
            ExpectInstalled(TestPackage(), dir);
            EXPECT_EQ(Remove(TestPackage()).exitCode, kSuccess);
        } else {
            EXPECT_EQ(run.exitCode, kFatal) << run.log;
            EXPECT_NE(run.log.find("Powerkeep: CheckInstallDir: INSTALLDIR " + Narrow(dir) +
                                   " refused: " + Narrow(*c.refused) +
                                   "\\ lets another account write in it, delete or take it over"),
                      std::string::npos)
                << run.log;
            EXPECT_TRUE(TreeOf(parent).empty()) << testing::PrintToString(TreeOf(parent));
        }
        ExpectNothingLeft(dir);
        pktest::RemoveTree(top);
    }
}

// Removal after the system language changed between install and removal.
// Wine takes a process's language from LC_ALL when the process starts, so
// ctest runs Install under one language and then Remove under another (see
// CMakeLists.txt), never in the plain runs.
class setupLanguageChange : public testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }

private:
    AllUsersProgramsFolder programs_;
};

TEST_F(setupLanguageChange, Install) {
    pktest::LanguageUnderTest lang = pktest::CurrentLanguage();
    RemoveEverything();
    ASSERT_EQ(Install(TestPackage()).exitCode, kSuccess);
    ExpectLocalizedEntries(lang.catalogue);
}

TEST_F(setupLanguageChange, Remove) {
    pktest::LanguageUnderTest lang = pktest::CurrentLanguage();
    const char* installed = std::getenv("PK_INSTALL_LANGID");
    ASSERT_TRUE(installed) << "PK_INSTALL_LANGID names the language of the installation";
    std::wstring installCatalogue =
        CatalogueOf(static_cast<LANGID>(std::strtoul(installed, nullptr, 0)));
    // The entries bear names this language's catalogue does not know.
    ExpectLocalizedEntries(installCatalogue);
    ASSERT_NE(EntryNames(installCatalogue, L"LocalName"), EntryNames(lang.catalogue, L"LocalName"));

    MsiRun run = Remove(TestPackage());
    EXPECT_EQ(run.exitCode, kSuccess) << run.log;
    ExpectNothingLeft(DefaultInstallDir());
    RemoveEverything();
}

}  // namespace
