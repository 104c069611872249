// The shipped package and its test twins run through the real msiexec of the
// test prefix, and what an installation leaves in that prefix: files,
// registry, Add/Remove Programs entries and the Start-menu folder.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setuptest {

struct Package {
    std::wstring path;     // Windows path of the .msi
    std::wstring version;  // what it writes as "Version"
};
const Package& TestPackage();     // the shipped package
const Package& UpgradePackage();  // the same with a higher version
const Package& BuildPackage();    // the same, differing only in the fourth field
const Package& OtherBuildPackage();  // the same version, built from another program
// The shipped package with one more deferred action, a program that never
// ends (a 32-bit ping), after the entries are created.
const Package& NeverEndingPackage();

// The Windows Installer's own codes. Wine's msiexec hands them on whole
// inside the prefix.
const DWORD kSuccess = ERROR_SUCCESS;
const DWORD kFatal = ERROR_INSTALL_FAILURE;  // 1603

// The entries a catalogue names, under its localized (prefix "LocalName") or
// its base names ("BaseName"), sorted.
std::vector<std::wstring> EntryNames(const std::wstring& catalogue, const wchar_t* prefix);

struct MsiRun {
    DWORD exitCode = 0;
    bool ended = true;  // false: it hung, and was ended with what it started
    std::string log;    // the verbose log, as written
};

// How long an installation, upgrade, repair or removal may take here.
const DWORD kMsiexecTimeoutMs = 120000;

// msiexec with the arguments, quiet (/qn) and logging; under the system
// language LC_ALL gives Wine (empty: this process's own). Past timeoutMs
// the test fails naming the hang, and msiexec, what it started and every
// other msiexec of the prefix are ended, so that the next test starts clean.
MsiRun Msiexec(const std::wstring& args, const std::string& locale = "",
               DWORD timeoutMs = kMsiexecTimeoutMs);
MsiRun Install(const Package& pkg, const std::wstring& properties = L"",
               const std::string& locale = "");
MsiRun Remove(const Package& pkg, const std::string& locale = "");

// C:\Program Files\Norvale\Powerkeep\ (64-bit), with its trailing backslash.
std::wstring DefaultInstallDir();
// The product's folder in the all-users Programs folder.
std::wstring StartMenuDir();

// Wine's installer puts the per-machine Start-menu folder into the user's
// Programs folder; pointing that at the all-users one lets Menuglot find the
// entries where Windows creates them. The user's value (or its absence)
// comes back when the object goes.
class AllUsersProgramsFolder {
public:
    AllUsersProgramsFolder();
    ~AllUsersProgramsFolder();
    AllUsersProgramsFolder(const AllUsersProgramsFolder&) = delete;
    AllUsersProgramsFolder& operator=(const AllUsersProgramsFolder&) = delete;

private:
    bool had_ = false;
    DWORD type_ = REG_EXPAND_SZ;
    std::wstring saved_;
};

// Product codes installed under the package's upgrade code.
std::vector<std::wstring> InstalledProducts();
// Removes whatever version is installed; a removal that fails, and anything
// of the product left after them, fail the test (nothing is forced away).
void RemoveEverything();

// The Application log's source of the program's events (HKLM, 64-bit view).
extern const wchar_t kEventSourceKey[];

// A value under HKLM\Software\Norvale\Powerkeep (64-bit view); empty when missing.
std::wstring ProductValue(const wchar_t* name);
bool ProductKeyExists();

// A test that begins and ends with nothing of the product in the prefix.
class CleanPrefixTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    AllUsersProgramsFolder programs_;
};

// Add/Remove Programs entries named "Powerkeep" (64-bit view).
struct ArpEntry {
    std::wstring key;
    std::wstring publisher, version, icon, location;
    DWORD noModify = 0;
};
std::vector<ArpEntry> ArpEntries();
// The icon the installed product registered (its cached copy), or empty.
std::wstring ProductIcon();

// A shortcut's target and arguments.
struct Link {
    std::wstring target, arguments;
};
Link ReadLink(const std::wstring& path);

// Files and folders below dir, as relative paths, sorted; empty when dir is missing.
std::vector<std::wstring> TreeOf(const std::wstring& dir);

// Fails the test for anything the product left: install folder, Start-menu
// folder, product key, Add/Remove entry, registration.
void ExpectNothingLeft(const std::wstring& installDir);

}  // namespace setuptest
