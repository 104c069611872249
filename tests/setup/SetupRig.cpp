/*
 * Drives the real msiexec for the setup tests and reads back what it left behind. Install, Remove
 * and RemoveEverything all build an argument string and pass it to Msiexec, which runs it quietly
 * under a time limit and returns exit code and log. The query functions then look at the registry,
 * the installer's own database, shortcuts and folders afresh on each call, so a test sees the
 * state after its last run. CleanPrefixTest puts RemoveEverything before and after a test, and
 * ExpectNothingLeft combines the queries into one check.
 */
#include "SetupRig.h"

#include <msi.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ProgramRun.h"
#include "ShippedLang.h"
#include "TestFiles.h"
#include "TestRegistry.h"

namespace setuptest {

namespace {

const wchar_t kUpgradeCode[] = L"{8EB951A3-A835-442C-A3BA-B1A2A1017477}";
const wchar_t kProductKey[] = L"Software\\Norvale\\Powerkeep";
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Opened anew for each question, since an installation or removal in between creates or deletes
// the key. The 64-bit view keeps a 32-bit test process from being redirected to WOW6432Node.
pktest::RegKey ProductKey() {
    return pktest::RegKey(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ | KEY_WOW64_64KEY);
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Ends a msiexec that did not end in time, what it started (the custom
// action's host and its programs), and any other msiexec of this prefix,
// which belongs to these tests alone; their names, for the failure message.
std::string EndHungInstaller(pktest::ProgramProcess& msiexec) {
    // The tree goes first, while msiexec still links to what it started; the sweep by name then
    // takes the msiexec processes outside that tree. Only those that EndProcess reports as ended
    // are added to the names.
    std::vector<std::wstring> ended = msiexec.KillTree();
    for (const pktest::ProcessEntry& e : pktest::ProcessesNamed(L"msiexec.exe"))
        if (pktest::EndProcess(e.pid)) ended.push_back(e.exe + L" (" + std::to_wstring(e.pid) + L")");
    std::string names;
    for (const std::wstring& n : ended) names += (names.empty() ? "" : ", ") + Narrow(n);
    return names;
}

std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// This process's environment with LC_ALL set to locale.
std::vector<wchar_t> EnvironmentWith(const std::string& locale) {
    std::vector<wchar_t> block;
    wchar_t* env = GetEnvironmentStringsW();
    // The block is a run of null-terminated strings closed by an empty one, as in A=1, null, B=2,
    // null, null; each step skips a string and its terminator.
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
        // An inherited LC_ALL is dropped in whatever case it is written, so the one appended below
        // is the only one in the block.
        if (_wcsnicmp(p, L"LC_ALL=", 7) == 0) continue;
        block.insert(block.end(), p, p + wcslen(p) + 1);
    }
    FreeEnvironmentStringsW(env);
    std::wstring lc = L"LC_ALL=" + std::wstring(locale.begin(), locale.end());
    block.insert(block.end(), lc.c_str(), lc.c_str() + lc.size() + 1);
    // The string above brought its own terminator; this second null is the empty string that
    // closes the block.
    block.push_back(L'\0');
    return block;
}

}  // namespace

std::vector<std::wstring> EntryNames(const std::wstring& catalogue, const wchar_t* prefix) {
    std::vector<std::wstring> names;
    // Entries are numbered from 0 without gaps: with LocalName0 and LocalName1 present, the empty
    // LocalName2 ends the list. An entry after a gap is not seen.
    for (int n = 0;; ++n) {
        std::wstring name = pkcat::ReadW(catalogue, L"SMLocalize", prefix + std::to_wstring(n));
        if (name.empty()) break;
        names.push_back(name);
    }
    // TreeOf sorts the same way, so the tests can compare the two lists directly.
    std::sort(names.begin(), names.end());
    return names;
}

const Package& TestPackage() {
    // Built on the first call and kept until the process ends, so callers may hold the reference;
    // the other packages below work alike.
    static const Package pkg{PK_TEST_MSI_W, PK_VERSION_W};
    return pkg;
}

const Package& UpgradePackage() {
    static const Package pkg{PK_TEST_UPGRADE_MSI_W, PK_UPGRADE_VERSION_W};
    return pkg;
}

const Package& BuildPackage() {
    static const Package pkg{PK_TEST_BUILD_MSI_W, PK_BUILD_VERSION_W};
    return pkg;
}

const Package& OtherBuildPackage() {
    static const Package pkg{PK_TEST_OTHER_BUILD_MSI_W, PK_VERSION_W};
    return pkg;
}

const Package& NeverEndingPackage() {
    static const Package pkg{PK_NEVER_ENDING_MSI_W, PK_VERSION_W};
    return pkg;
}

MsiRun Msiexec(const std::wstring& args, const std::string& locale, DWORD timeoutMs) {
    pktest::ScratchDir dir(L"msiexec");
    std::wstring log = dir / L"msiexec.log";
    std::wstring cmd = L"msiexec.exe " + args + L" /qn /l*v \"" + log + L"\"";
    std::vector<wchar_t> env;
    if (!locale.empty()) env = EnvironmentWith(locale);

    MsiRun run;
    pktest::ProgramProcess msiexec;
    if (!msiexec.Start(L"", cmd, L"", env.empty() ? nullptr : env.data())) {
        ADD_FAILURE() << "cannot start msiexec: " << GetLastError();
        // 0xFFFFFFFF equals neither kSuccess nor kFatal, so a caller's check of either code fails
        // too. The log stays empty and ended stays true, as nothing hung.
        run.exitCode = ~0u;
        return run;
    }
    run.exitCode = msiexec.WaitExit(timeoutMs);
    // A hang is told by the process still running, not by the exit code, which means something
    // only when ended is true.
    if (msiexec.Running()) {
        // A hang of the package or of its custom action.
        run.ended = false;
        std::string ended = EndHungInstaller(msiexec);
        ADD_FAILURE() << "msiexec " << Narrow(args) << " did not end within " << timeoutMs / 1000
                      << " s; ended " << ended;
    }
    // Read after a hung msiexec has been ended as well, so the caller gets what it had logged up
    // to then.
    run.log = pktest::ReadBytesFile(log);
    return run;
}

MsiRun Install(const Package& pkg, const std::wstring& properties, const std::string& locale) {
    return Msiexec(L"/i \"" + pkg.path + L"\" " + properties, locale);
}

MsiRun Remove(const Package& pkg, const std::string& locale) {
    return Msiexec(L"/x \"" + pkg.path + L"\"", locale);
}

std::wstring DefaultInstallDir() {
    return Folder(CSIDL_PROGRAM_FILES) + L"\\Norvale\\Powerkeep\\";
}

std::wstring StartMenuDir() { return Folder(CSIDL_COMMON_PROGRAMS) + L"\\Powerkeep"; }

namespace {
const wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
}

AllUsersProgramsFolder::AllUsersProgramsFolder() {
    pktest::RegKey key(HKEY_CURRENT_USER, kShellFolders, KEY_QUERY_VALUE | KEY_SET_VALUE, true);
    if (!key) {
        ADD_FAILURE() << "cannot open the user's shell folders";
        return;
    }
    wchar_t value[MAX_PATH] = L"";
    // One wchar_t of the zeroed buffer is held back: of 520 bytes only 518 are offered. Registry
    // strings may be stored without a terminator, and the last null then still ends the text.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    had_ = RegQueryValueExW(key.Get(), L"Programs", nullptr, &type_,
                            reinterpret_cast<BYTE*>(value), &bytes) == ERROR_SUCCESS;
    saved_ = value;
    EXPECT_TRUE(key.WriteString(L"Programs", Folder(CSIDL_COMMON_PROGRAMS), REG_EXPAND_SZ));
}

AllUsersProgramsFolder::~AllUsersProgramsFolder() {
    pktest::RegKey key(HKEY_CURRENT_USER, kShellFolders, KEY_SET_VALUE);
    // A value that was there is written back with its former type; one that was absent is deleted
    // again. A key that does not open counts as not restored.
    bool restored = key && (had_ ? key.WriteString(L"Programs", saved_, type_)
                                 : RegDeleteValueW(key.Get(), L"Programs") == ERROR_SUCCESS);
    EXPECT_TRUE(restored) << "the user's Programs folder is not given back";
}

std::vector<std::wstring> InstalledProducts() {
    std::vector<std::wstring> codes;
    // A product code has 32 hex digits, 4 hyphens and 2 braces, 38 characters, and one more for
    // the null.
    wchar_t code[39];
    for (DWORD i = 0; MsiEnumRelatedProductsW(kUpgradeCode, 0, i, code) == ERROR_SUCCESS; ++i)
        codes.push_back(code);
    return codes;
}

// The header's extern declaration gives this constant external linkage; without it a const here
// would be local to this file and the tests could not link to it.
const wchar_t kEventSourceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Powerkeep";

void RemoveEverything() {
    // The codes are collected before the first removal, because removing products while
    // enumerating by index would shift the ones that follow.
    for (const std::wstring& code : InstalledProducts()) {
        MsiRun run = Msiexec(L"/x " + code);
        EXPECT_EQ(run.exitCode, kSuccess) << "the removal of " << Narrow(code) << " failed\n"
                                          << run.log;
    }
    // Looks at the default folder only; a test that installs elsewhere checks its own folder.
    ExpectNothingLeft(DefaultInstallDir());
}

void CleanPrefixTest::SetUp() {
    // ReadLink needs COM on this thread. The fixture's programs_ member is constructed before
    // SetUp runs, so the Programs folder is already redirected for these removals.
    CoInitialize(nullptr);
    RemoveEverything();
    // RemoveEverything only records failures; this assertion keeps the test body from running over
    // an old installation. TearDown still runs.
    ASSERT_TRUE(InstalledProducts().empty()) << "an earlier installation cannot be removed";
}

void CleanPrefixTest::TearDown() {
    RemoveEverything();
    CoUninitialize();
}

std::wstring ProductValue(const wchar_t* name) { return ProductKey().ReadString(name); }

bool ProductKeyExists() { return static_cast<bool>(ProductKey()); }

std::vector<ArpEntry> ArpEntries() {
    std::vector<ArpEntry> entries;
    pktest::RegKey root(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_READ | KEY_WOW64_64KEY);
    if (!root) return entries;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // Reset for each key, because RegEnumKeyExW overwrites it with the length of the name it
        // returned; a short name would otherwise leave too little room for a longer one.
        DWORD cch = ARRAYSIZE(name);
        if (RegEnumKeyExW(root.Get(), i, name, &cch, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        pktest::RegKey key(root.Get(), name, KEY_READ | KEY_WOW64_64KEY);
        if (key.ReadString(L"DisplayName") != L"Powerkeep") continue;
        ArpEntry e;
        e.key = name;
        e.publisher = key.ReadString(L"Publisher");
        e.version = key.ReadString(L"DisplayVersion");
        e.icon = key.ReadString(L"DisplayIcon");
        e.location = key.ReadString(L"InstallLocation");
        e.noModify = key.ReadDword(L"NoModify");
        entries.push_back(e);
    }
    return entries;
}

std::wstring ProductIcon() {
    std::vector<std::wstring> codes = InstalledProducts();
    if (codes.empty()) return L"";
    wchar_t path[MAX_PATH] = L"";
    DWORD cch = ARRAYSIZE(path);
    if (MsiGetProductInfoW(codes[0].c_str(), INSTALLPROPERTY_PRODUCTICON, path, &cch) != ERROR_SUCCESS)
        return L"";
    return path;
}

// Needs COM initialized on the calling thread. A step that fails leaves its fields empty, so a
// test comparing them fails with a readable difference.
Link ReadLink(const std::wstring& path) {
    Link link;
    IShellLinkW* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell))))
        return link;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH * 2] = L"";
            if (SUCCEEDED(shell->GetPath(text, ARRAYSIZE(text), nullptr, SLGP_RAWPATH)))
                link.target = text;
            text[0] = L'\0';
            if (SUCCEEDED(shell->GetArguments(text, ARRAYSIZE(text)))) link.arguments = text;
        }
        file->Release();
    }
    shell->Release();
    return link;
}

std::vector<std::wstring> TreeOf(const std::wstring& dir) {
    std::vector<std::wstring> out;
    // rel is empty or ends in a backslash. For the folder German the walk adds "German\", then
    // calls itself with that and adds "German\PWKMSG.ini". It is a std::function so that the
    // lambda can call itself by name.
    std::function<void(const std::wstring&)> walk = [&](const std::wstring& rel) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((dir + L"\\" + rel + L"*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            bool folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            out.push_back(rel + name + (folder ? L"\\" : L""));
            if (folder) walk(rel + name + L"\\");
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    };
    walk(L"");
    std::sort(out.begin(), out.end());
    return out;
}

// installDir must end in a backslash: the last character is cut off to test for the folder itself.
// The checks are all EXPECTs, so one run reports each kind of leftover.
void ExpectNothingLeft(const std::wstring& installDir) {
    EXPECT_FALSE(pktest::FileExists(installDir.substr(0, installDir.size() - 1)))
        << "install folder left: " << testing::PrintToString(TreeOf(installDir));
    EXPECT_FALSE(pktest::FileExists(StartMenuDir()))
        << "Start-menu folder left: " << testing::PrintToString(TreeOf(StartMenuDir()));
    EXPECT_FALSE(ProductKeyExists()) << "HKLM\\Software\\Norvale\\Powerkeep left";
    EXPECT_FALSE(pktest::RegKey(HKEY_LOCAL_MACHINE, kEventSourceKey, KEY_READ | KEY_WOW64_64KEY))
        << "event source left";
    EXPECT_TRUE(ArpEntries().empty()) << "Add/Remove Programs entry left";
    EXPECT_TRUE(InstalledProducts().empty()) << "product still registered";
}

}  // namespace setuptest
