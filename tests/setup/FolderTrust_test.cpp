// The install folder's safety decision on security descriptors the test
// writes in SDDL: Wine keeps no owner and no entries but the owner's and
// Everyone's on its files, so the installer tests can show only those; the
// descriptors Windows gives its folders are decided here.
#include <windows.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <string>

#include "FolderTrust.h"

namespace {

// Program Files as Windows sets it up, and the same with one more entry.
const std::wstring kProgramFiles =
    L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
    L"D:P(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    L"(A;CIIO;GA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    L"(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)"
    L"(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)"
    L"(A;;0x1200a9;;;S-1-15-2-1)(A;OICIIO;GXGR;;;S-1-15-2-1)";
// A drive's root as Windows sets it up: Authenticated Users may make
// folders in it, and get Modify on what is made below.
const std::wstring kDriveRoot =
    L"O:SYD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"
    L"(A;OICIIO;SDGXGWGR;;;AU)(A;;LC;;;AU)";
// What the guide tells administrators to make.
const std::wstring kAdminTree =
    L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
const wchar_t kInstaller[] = L"S-1-5-21-1-2-3-1001";

struct Case {
    const char* what;
    std::wstring sddl;
    FolderPlace place;
    bool safe;
};

TEST(folderTrust, DecidesOnTheDescriptor) {
    const FolderPlace below = {false, false}, deepest = {false, true};
    const FolderPlace root = {true, false}, rootDeepest = {true, true};
    const Case cases[] = {
        {"Program Files", kProgramFiles, below, true},
        {"Program Files, the installer makes a folder in it", kProgramFiles, deepest, true},
        {"an administrators' tree", kAdminTree, deepest, true},
        {"a drive's root above a folder that exists", kDriveRoot, root, true},
        {"a drive's root the installer makes a folder in", kDriveRoot, rootDeepest, false},
        {"owned by Users", L"O:BUD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", below, false},
        {"owned by a user", L"O:S-1-5-21-1-2-3-1002D:P(A;OICI;FA;;;BA)", below, false},
        {"owned by the installing account", std::wstring(L"O:") + kInstaller + L"D:P(A;OICI;FA;;;BA)",
         below, true},
        {"Users may make files in it", kAdminTree + L"(A;;0x100002;;;BU)", below, false},
        {"Authenticated Users may make folders in it", kAdminTree + L"(A;;LC;;;AU)", below, false},
        {"Everyone may delete it", kAdminTree + L"(A;;SD;;;WD)", below, false},
        {"INTERACTIVE may change its permissions", kAdminTree + L"(A;;WD;;;IU)", below, false},
        {"a user may take it over", kAdminTree + L"(A;;WO;;;S-1-5-21-1-2-3-1002)", below, false},
        {"Users may delete what is in it", kAdminTree + L"(A;;DT;;;BU)", below, false},
        {"Users may write it (generic)", kAdminTree + L"(A;;GW;;;BU)", below, false},
        {"all application packages may read it", kAdminTree + L"(A;OICI;0x1200a9;;;S-1-15-2-1)",
         deepest, true},
        {"Users get Modify below, nothing here", kAdminTree + L"(A;OICIIO;0x1301bf;;;BU)", below,
         true},
        {"Users get Modify below, where the installer makes a folder",
         kAdminTree + L"(A;OICIIO;0x1301bf;;;BU)", deepest, false},
        {"files below only, where the installer makes a folder",
         kAdminTree + L"(A;OIIO;0x1301bf;;;BU)", deepest, true},
        {"a denial is no grant", kAdminTree + L"(D;;FA;;;BU)", deepest, true},
        {"Everyone's write as Wine shows it", L"O:BAD:(A;OICI;FA;;;SY)(A;OICI;0x1301ff;;;WD)", below,
         false},
    };
    PSID installer = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(kInstaller, &installer));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl.c_str(),
                                                                         SDDL_REVISION_1, &sd, nullptr))
            << GetLastError();
        LPCWSTR why = WhyReplaceable(sd, c.place, installer);
        EXPECT_EQ(why == nullptr, c.safe) << (why ? testing::PrintToString(std::wstring(why)) : "");
        LocalFree(sd);
    }
    LocalFree(installer);
}

// A descriptor without a DACL lets everyone do everything. (Wine reads
// "D:NO_ACCESS_CONTROL" as an empty DACL, so it is built by hand.)
TEST(folderTrust, NoDaclIsEveryonesFolder) {
    SECURITY_DESCRIPTOR sd;
    PSID administrators = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(L"BA", &administrators));
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorOwner(&sd, administrators, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE));
    EXPECT_NE(WhyReplaceable(&sd, {false, false}, nullptr), nullptr);
    LocalFree(administrators);
}

// Paths the decision never reads descriptors for.
TEST(folderTrust, RefusesPathsThatAreNotPlainLocalFolders) {
    const wchar_t* paths[] = {L"\\\\server\\share\\Powerkeep\\", L"C:\\Tools\\..\\Powerkeep\\",
                              L"C:\\Tools\\\\Powerkeep\\", L"Powerkeep\\", L"C:\\Tools\\Powerkeep"};
    for (const wchar_t* path : paths) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        WCHAR folder[MAX_PATH];
        LPCWSTR why = nullptr;
        EXPECT_FALSE(InstallDirIsSafe(path, nullptr, folder, why));
        EXPECT_NE(why, nullptr);
    }
}

}  // namespace
