#include "SetupRig.h"

#include <msi.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestFiles.h"

namespace setuptest {

namespace {

const wchar_t kUpgradeCode[] = L"{8EB951A3-A835-442C-A3BA-B1A2A1017477}";
const wchar_t kProductKey[] = L"Software\\Norvale\\Powerkeep";
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::wstring ReadString(HKEY key, const wchar_t* name) {
    wchar_t value[1024];
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return L"";
    value[bytes / sizeof(wchar_t)] = L'\0';
    return value;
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
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
        if (_wcsnicmp(p, L"LC_ALL=", 7) == 0) continue;
        block.insert(block.end(), p, p + wcslen(p) + 1);
    }
    FreeEnvironmentStringsW(env);
    std::wstring lc = L"LC_ALL=" + std::wstring(locale.begin(), locale.end());
    block.insert(block.end(), lc.c_str(), lc.c_str() + lc.size() + 1);
    block.push_back(L'\0');
    return block;
}

}  // namespace

const Package& TestPackage() {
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

MsiRun Msiexec(const std::wstring& args, const std::string& locale) {
    pktest::ScratchDir dir(L"msiexec");
    std::wstring log = dir / L"msiexec.log";
    std::wstring cmd = L"msiexec.exe " + args + L" /qn /l*v \"" + log + L"\"";
    std::vector<wchar_t> env;
    if (!locale.empty()) env = EnvironmentWith(locale);

    MsiRun run;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        env.empty() ? nullptr : env.data(), nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start msiexec: " << GetLastError();
        run.exitCode = ~0u;
        return run;
    }
    // msiexec itself ends; a hang here is a fault of the package.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0) << "msiexec did not end";
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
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

void UseAllUsersProgramsFolder() {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                              L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                              L"User Shell Folders",
                              0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::wstring common = Folder(CSIDL_COMMON_PROGRAMS);
    RegSetValueExW(key, L"Programs", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(common.c_str()),
                   static_cast<DWORD>((common.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::vector<std::wstring> InstalledProducts() {
    std::vector<std::wstring> codes;
    wchar_t code[39];
    for (DWORD i = 0; MsiEnumRelatedProductsW(kUpgradeCode, 0, i, code) == ERROR_SUCCESS; ++i)
        codes.push_back(code);
    return codes;
}

void RemoveEverything() {
    for (const std::wstring& code : InstalledProducts()) Msiexec(L"/x " + code);
    pktest::RemoveTree(StartMenuDir());
    pktest::RemoveTree(DefaultInstallDir());
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kProductKey, KEY_WOW64_64KEY, 0);
}

std::wstring ProductValue(const wchar_t* name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS)
        return L"";
    std::wstring value = ReadString(key, name);
    RegCloseKey(key);
    return value;
}

bool ProductKeyExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::vector<ArpEntry> ArpEntries() {
    std::vector<ArpEntry> entries;
    HKEY root;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &root) !=
        ERROR_SUCCESS)
        return entries;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD cch = ARRAYSIZE(name);
        if (RegEnumKeyExW(root, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY key;
        if (RegOpenKeyExW(root, name, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
            continue;
        if (ReadString(key, L"DisplayName") == L"Powerkeep") {
            ArpEntry e;
            e.key = name;
            e.publisher = ReadString(key, L"Publisher");
            e.version = ReadString(key, L"DisplayVersion");
            e.icon = ReadString(key, L"DisplayIcon");
            e.location = ReadString(key, L"InstallLocation");
            DWORD bytes = sizeof(e.noModify);
            RegQueryValueExW(key, L"NoModify", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&e.noModify), &bytes);
            entries.push_back(e);
        }
        RegCloseKey(key);
    }
    RegCloseKey(root);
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

void ExpectNothingLeft(const std::wstring& installDir) {
    EXPECT_FALSE(pktest::FileExists(installDir.substr(0, installDir.size() - 1)))
        << "install folder left: " << testing::PrintToString(TreeOf(installDir));
    EXPECT_FALSE(pktest::FileExists(StartMenuDir()))
        << "Start-menu folder left: " << testing::PrintToString(TreeOf(StartMenuDir()));
    EXPECT_FALSE(ProductKeyExists()) << "HKLM\\Software\\Norvale\\Powerkeep left";
    EXPECT_TRUE(ArpEntries().empty()) << "Add/Remove Programs entry left";
    EXPECT_TRUE(InstalledProducts().empty()) << "product still registered";
}

}  // namespace setuptest
