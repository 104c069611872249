/*
 * Checks how the binding builds the driver's path from the registry values InstPath and DllName,
 * and which file it then loads. PathProbe derives from the binding to show its path field and
 * module; most tests write the two values, let GetDllPath run on a fresh probe and compare the
 * path. The last test loads for real, with a decoy library of the same name beside the program.
 */
#include <gtest/gtest.h>

#include <shlwapi.h>
#include <memory>
#include <string>

#include "CNVD07C1.h"
#include "SimDriverInstall.h"
#include "TestFiles.h"
#include "TestRegistry.h"

namespace {

// Shows the path the binding assembled and the file it loaded.
class PathProbe : public CNVD07C1 {
public:
    std::wstring Path() const { return m_szPath; }
    std::wstring LoadedFile() const {
        wchar_t path[MAX_PATH];
        // Without a module n is 0, and the string below takes no characters from the unfilled
        // buffer.
        DWORD n = m_hModule ? GetModuleFileNameW(m_hModule, path, ARRAYSIZE(path)) : 0;
        return std::wstring(path, n);
    }
};

class bindingDriverPath : public testing::Test {
protected:
    pktest::TestRegKey key_{pktest::kDriverKey};

    // The path GetDllPath gives, or "(refused)" when it returns false.
    std::wstring Path() {
        // A new probe for each call, so no path of an earlier one can pass for this result.
        PathProbe probe;
        if (!probe.GetDllPath()) {
            EXPECT_EQ(probe.Path(), L"") << "a refused path must leave the field empty";
            return L"(refused)";
        }
        return probe.Path();
    }
};

TEST_F(bindingDriverPath, JoinsFolderAndName) {
    struct Case { const wchar_t* inst; const wchar_t* name; const wchar_t* path; };
    // A backslash is added only where the folder lacks one, and an empty value counts like a
    // missing one. A folder without a name still gives a path, C:\Drv\; only when both are missing
    // is it refused.
    const Case cases[] = {
        {L"C:\\Drv", L"x.dll", L"C:\\Drv\\x.dll"},
        {L"C:\\Drv\\", L"x.dll", L"C:\\Drv\\x.dll"},
        {nullptr, L"x.dll", L"x.dll"},
        {L"", L"x.dll", L"x.dll"},
        {L"C:\\Drv", nullptr, L"C:\\Drv\\"},
        {L"C:\\Drv", L"", L"C:\\Drv\\"},
        {nullptr, nullptr, L"(refused)"},
        {L"", L"", L"(refused)"},
    };
    for (const Case& c : cases) {
        // A null in a case means that the value is absent, so what the round before wrote has to
        // go first.
        key_.Delete(L"InstPath");
        key_.Delete(L"DllName");
        if (c.inst) key_.SetString(L"InstPath", c.inst);
        if (c.name) key_.SetString(L"DllName", c.name);
        EXPECT_EQ(Path(), c.path) << (c.inst ? c.inst : L"(none)") << " + "
                                  << (c.name ? c.name : L"(none)");
    }
}

TEST_F(bindingDriverPath, StringTypesAndOthers) {
    key_.SetString(L"InstPath", L"%SystemRoot%\\Drv", REG_EXPAND_SZ);
    // The 22 characters are 9 and 10 for the names, a null after each, and the literal's own
    // terminator, which ends the list. Only the first name is used, and %SystemRoot% stays
    // unexpanded.
    key_.SetRaw(L"DllName", REG_MULTI_SZ, L"first.dll\0second.dll\0", 22 * sizeof(wchar_t));
    EXPECT_EQ(Path(), L"%SystemRoot%\\Drv\\first.dll");
    // A value that is no string counts as missing: without InstPath the bare name is left, and
    // without both the path is refused.
    key_.SetDword(L"InstPath", 1);
    EXPECT_EQ(Path(), L"first.dll");
    key_.SetDword(L"DllName", 1);
    EXPECT_EQ(Path(), L"(refused)");
}

TEST_F(bindingDriverPath, LengthLimit) {
    // InstPath "C:\" plus a name: 259 characters fit the field, 260 do not.
    const std::wstring inst = L"C:\\";
    struct Case { size_t total; bool fits; };
    const Case cases[] = {{258, true}, {259, true}, {260, false}, {1000, false}};
    key_.SetString(L"InstPath", inst);
    for (const Case& c : cases) {
        // For a total of 259 the name is 256 characters long; with the terminator the path then
        // takes 260, which is MAX_PATH.
        std::wstring name(c.total - inst.size(), L'n');
        key_.SetString(L"DllName", name);
        std::wstring got = Path();
        if (c.fits) EXPECT_EQ(got, inst + name) << c.total;
        else EXPECT_EQ(got, L"(refused)") << c.total;
    }
}

TEST(bindingDriverPathKey, MissingKeyIsRefused) {
    // No TestRegKey is made here, so the key stays absent for both calls below.
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
    PathProbe probe;
    EXPECT_FALSE(probe.GetDllPath());
    EXPECT_FALSE(probe.Load());
}

TEST(bindingDriverPathKey, FreeEmptiesThePath) {
    pktest::SimDriverInstall drv;
    PathProbe probe;
    ASSERT_TRUE(probe.Load());
    EXPECT_EQ(probe.Path(), drv.DllPath());
    probe.Free();
    EXPECT_EQ(probe.Path(), L"");
}

// A file copied in for the test and removed again.
class CopiedFile {
public:
    CopiedFile(const std::wstring& from, const std::wstring& to) : path_(to) {
        EXPECT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << "cannot copy to " << to;
    }
    ~CopiedFile() { DeleteFileW(path_.c_str()); }
    CopiedFile(const CopiedFile&) = delete;
    CopiedFile& operator=(const CopiedFile&) = delete;

private:
    std::wstring path_;
};

// A bare DllName is checked in the current folder; the file loaded is that
// one, never a different DLL of the same name in the program's own folder,
// which the DLL search order would take first.
TEST(bindingDriverPathDecoy, BareNameLoadsTheCheckedFile) {
    const wchar_t kName[] = L"pk_decoy_driver.dll";
    pktest::TestRegKey key(pktest::kDriverKey);
    key.SetString(L"DllName", kName);
    // Menuglot.dll is a loadable library, so a load by bare name would find this copy and succeed,
    // even in the case without a driver, where Load must fail.
    CopiedFile decoy(pktest::ExeDir() + L"Menuglot.dll", pktest::ExeDir() + kName);

    struct Case { bool driverInCurrentDir; bool loads; };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        // Locals go in reverse order: the probe, the current folder, the copied driver and last
        // this folder. The file must be gone before its folder, and Windows does not remove a
        // folder that is still a process's current one.
        pktest::ScratchDir dir(L"cwd");
        std::unique_ptr<CopiedFile> driver;
        if (c.driverInCurrentDir)
            driver.reset(new CopiedFile(pktest::ExeDir() + L"simdriver.dll", dir / kName));
        pktest::CurrentDir cwd(dir.Path());
        PathProbe probe;
        EXPECT_EQ(probe.Load(), c.loads) << "driver in the current folder: " << c.driverInCurrentDir;
        EXPECT_EQ(probe.LoadedFile(), c.loads ? dir / kName : L"");
    }
}

}  // namespace
