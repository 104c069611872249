// The folder the custom action loads Menuglot from and copies the
// catalogues into: the descriptor it is made with lets nobody but SYSTEM
// and Administrators write, delete or change anything there. Wine gives a
// folder the entries its mode bits allow, whatever descriptor it was made
// with, so the property is checked on the descriptor the action builds.
#include <windows.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <string>

#include "ProtectedFolder.h"

namespace {

// Every right that changes the folder, what lies in it, or who may.
const ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                  FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE |
                                  WRITE_DAC | WRITE_OWNER | ACCESS_SYSTEM_SECURITY;

std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return L"?";
    std::wstring out = text;
    LocalFree(text);
    return out;
}

// What in sd lets anyone but SYSTEM and Administrators change the folder;
// empty when nothing does.
std::wstring OthersWhoMayChange(PSECURITY_DESCRIPTOR sd) {
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted)) return L"no DACL readable";
    if (!present || !dacl) return L"no DACL: everyone has every right";
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!GetSecurityDescriptorControl(sd, &control, &revision) || !(control & SE_DACL_PROTECTED))
        return L"DACL not protected: the temp folder's entries are inherited";
    GENERIC_MAPPING files = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
    std::wstring found;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace))) return L"entry unreadable";
        if (ace->AceType == ACCESS_DENIED_ACE_TYPE) continue;  // takes rights away only
        if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            found += L" entry of type " + std::to_wstring(ace->AceType);
            continue;
        }
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        ACCESS_MASK mask = allowed->Mask;
        MapGenericMask(&mask, &files);
        PSID sid = &allowed->SidStart;
        if (!(mask & kChangeRights) || IsWellKnownSid(sid, WinLocalSystemSid) ||
            IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
            continue;
        wchar_t rights[16];
        wsprintfW(rights, L"0x%lx", mask & kChangeRights);
        found += L" " + SidText(sid) + L" may " + rights;
    }
    return found;
}

TEST(protectedFolder, OnlySystemAndAdministratorsMayChangeIt) {
    PSECURITY_DESCRIPTOR sd = ProtectedFolder::Descriptor();
    ASSERT_NE(sd, nullptr) << "error " << GetLastError();
    EXPECT_EQ(OthersWhoMayChange(sd), L"");
    LocalFree(sd);
}

// The check itself, on descriptors that give others a way in.
TEST(protectedFolder, TheCheckFindsOthers) {
    const wchar_t* const sddls[] = {
        L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;BU)",   // Users full control
        L"D:P(A;OICI;FA;;;SY)(A;OICI;GW;;;AU)",                   // generic write
        L"D:P(A;OICI;FA;;;SY)(A;OICI;WD;;;WD)",                   // change the DACL
        L"D:P(A;OICI;FA;;;SY)(A;OICI;SD;;;S-1-5-21-1-2-3-1001)",  // delete
        L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",                    // inherits the temp folder's
    };
    for (const wchar_t* sddl : sddls) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(sddl)));
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(
            ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr));
        EXPECT_NE(OthersWhoMayChange(sd), L"");
        LocalFree(sd);
    }
}

// A null DACL lets everyone do everything, protected or not. (Wine reads
// "D:NO_ACCESS_CONTROL" as an empty DACL, so it is built by hand.)
TEST(protectedFolder, TheCheckFindsANullDacl) {
    SECURITY_DESCRIPTOR sd;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorControl(&sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED));
    EXPECT_EQ(OthersWhoMayChange(&sd), L"no DACL: everyone has every right");
}

}  // namespace
