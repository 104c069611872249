// The install folder's safety decision on security descriptors the test
// writes in SDDL or builds entry by entry: Wine gives every file to its one
// user and keeps no entries but the owner's and Everyone's, so the installer
// tests can show only those; the descriptors Windows gives its folders are
// decided here. The paths and drive letters the decision refuses before it
// reads any descriptor are tried on this prefix's real folders and letters,
// and folders that cannot be read by failing the decision's own calls.
#include <windows.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultInject.h"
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
// The account running the installation: an administrator's, which its
// unelevated processes hold too, or a standard user's in a managed one.
const wchar_t kInstaller[] = L"S-1-5-21-1-2-3-1001";
// A folder as Wine shows every folder: owned by its one user, who has full
// control beside SYSTEM, Everyone reads.
const wchar_t kWineUser[] = L"S-1-5-21-0-0-0-1000";
const std::wstring kWineFolder = std::wstring(L"O:") + kWineUser +
                                 L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + kWineUser +
                                 L")(A;OICI;0x1200a9;;;WD)";

struct Case {
    const char* what;
    std::wstring sddl;
    FolderPlace place;
    bool safe;
};

// The decision on each case, with standIn as the Wine user's stand-in.
void ExpectDecisions(const Case* begin, const Case* end, PSID standIn) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c->sddl.c_str(),
                                                                         SDDL_REVISION_1, &sd, nullptr))
            << GetLastError();
        LPCWSTR why = WhyReplaceable(sd, c->place, standIn);
        EXPECT_EQ(why == nullptr, c->safe) << (why ? testing::PrintToString(std::wstring(why)) : "");
        LocalFree(sd);
    }
}

const FolderPlace below = {false, false}, deepest = {false, true};
const FolderPlace root = {true, false}, rootDeepest = {true, true};

TEST(folderTrust, DecidesOnTheDescriptor) {
    const std::wstring installer = kInstaller;
    const Case cases[] = {
        {"Program Files", kProgramFiles, below, true},
        {"Program Files, the installer makes a folder in it", kProgramFiles, deepest, true},
        {"an administrators' tree", kAdminTree, deepest, true},
        {"a drive's root above a folder that exists", kDriveRoot, root, true},
        {"a drive's root the installer makes a folder in", kDriveRoot, rootDeepest, false},
        {"Users may change the root's permissions", kDriveRoot + L"(A;;WD;;;BU)", root, false},
        {"Authenticated Users may take the root over", kDriveRoot + L"(A;;WO;;;AU)", root, false},
        {"owned by Users", L"O:BUD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", below, false},
        {"owned by a user", L"O:S-1-5-21-1-2-3-1002D:P(A;OICI;FA;;;BA)", below, false},
        {"owned by the installing account", L"O:" + installer + L"D:P(A;OICI;FA;;;BA)", below, false},
        {"the installing account may write in it", kAdminTree + L"(A;;0x1301bf;;;" + installer + L")",
         below, false},
        {"Users may make files in it", kAdminTree + L"(A;;0x100002;;;BU)", below, false},
        {"Authenticated Users may make folders in it", kAdminTree + L"(A;;LC;;;AU)", below, false},
        {"Everyone may delete it", kAdminTree + L"(A;;SD;;;WD)", below, false},
        {"INTERACTIVE may change its permissions", kAdminTree + L"(A;;WD;;;IU)", below, false},
        {"a user may take it over", kAdminTree + L"(A;;WO;;;S-1-5-21-1-2-3-1002)", below, false},
        {"Users may delete what is in it", kAdminTree + L"(A;;DT;;;BU)", below, false},
        {"Users may write it (generic)", kAdminTree + L"(A;;GW;;;BU)", below, false},
        {"Users have all rights (generic)", kAdminTree + L"(A;;GA;;;BU)", below, false},
        {"all application packages may read it", kAdminTree + L"(A;OICI;0x1200a9;;;S-1-15-2-1)",
         deepest, true},
        {"Users get Modify below, nothing here", kAdminTree + L"(A;OICIIO;0x1301bf;;;BU)", below,
         true},
        {"Users get Modify below, where the installer makes a folder",
         kAdminTree + L"(A;OICIIO;0x1301bf;;;BU)", deepest, false},
        {"files below only, where the installer makes a folder",
         kAdminTree + L"(A;OIIO;0x1301bf;;;BU)", deepest, true},
        {"OWNER RIGHTS of an administrators' folder", kAdminTree + L"(A;;FA;;;OW)", below, true},
        {"a denial is no grant", kAdminTree + L"(D;;FA;;;BU)", deepest, true},
        {"Everyone's write as Wine shows it", L"O:BAD:(A;OICI;FA;;;SY)(A;OICI;0x1301ff;;;WD)", below,
         false},
        {"Wine's own folder, off Wine", kWineFolder, below, false},
    };
    ExpectDecisions(std::begin(cases), std::end(cases), nullptr);
}

// On Wine the owner every folder has stands in for a trusted one, and for
// nobody else.
TEST(folderTrust, TheWineUserCountsOnlyAsItself) {
    const Case cases[] = {
        {"Wine's own folder", kWineFolder, deepest, true},
        {"Everyone may write in it", kWineFolder + L"(A;OICI;0x1301bf;;;WD)", below, false},
        {"another user owns it", L"O:S-1-5-21-1-2-3-1002D:(A;OICI;FA;;;SY)", below, false},
        {"another user may take it over", kWineFolder + L"(A;;WO;;;S-1-5-21-1-2-3-1002)", below,
         false},
    };
    PSID wineUser = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(kWineUser, &wineUser));
    ExpectDecisions(std::begin(cases), std::end(cases), wineUser);
    LocalFree(wineUser);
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

// The bytes of one entry: header, mask, then for object entries their
// flags and object types, for compound ones their kind and the server's
// SID, then the SID.
std::vector<BYTE> Ace(BYTE type, DWORD mask, int objectFlags, const wchar_t* server, const wchar_t* sid) {
    std::vector<BYTE> bytes(sizeof(ACE_HEADER));
    auto put = [&bytes](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    };
    auto putSid = [&put](const wchar_t* text) {
        PSID s = nullptr;
        if (!ConvertStringSidToSidW(text, &s)) return false;
        put(s, GetLengthSid(s));
        LocalFree(s);
        return true;
    };
    put(&mask, sizeof(mask));
    if (objectFlags >= 0) {
        DWORD flags = objectFlags;
        put(&flags, sizeof(flags));
        const GUID objectType = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
        if (flags & ACE_OBJECT_TYPE_PRESENT) put(&objectType, sizeof(objectType));
        if (flags & ACE_INHERITED_OBJECT_TYPE_PRESENT) put(&objectType, sizeof(objectType));
    }
    if (server) {
        const USHORT kind[2] = {1, 0};  // COMPOUND_ACE_IMPERSONATION
        put(kind, sizeof(kind));
        if (!putSid(server)) return {};
    }
    if (!putSid(sid)) return {};
    auto* header = reinterpret_cast<ACE_HEADER*>(bytes.data());
    header->AceType = type;
    header->AceFlags = 0;
    header->AceSize = static_cast<WORD>(bytes.size());
    return bytes;
}

// Every kind of entry that grants counts; only those that take rights away
// or grant none (audit, alarm, label) are passed over; one of a kind the
// check does not know refuses the folder.
TEST(folderTrust, CountsEveryKindOfEntryThatGrants) {
    const DWORD kModify = 0x1301bf, kRead = 0x1200a9;
    const int kPlain = -1, kNoType = 0;
    const int kTyped = ACE_OBJECT_TYPE_PRESENT | ACE_INHERITED_OBJECT_TYPE_PRESENT;
    struct Row {
        const char* what;
        BYTE type;
        int objectFlags;
        const wchar_t* server;
        const wchar_t* sid;
        DWORD mask;
        bool safe;
    } rows[] = {
        {"allowed, Users", ACCESS_ALLOWED_ACE_TYPE, kPlain, nullptr, L"BU", kModify, false},
        {"allowed, callback", ACCESS_ALLOWED_CALLBACK_ACE_TYPE, kPlain, nullptr, L"BU", kModify, false},
        {"allowed object without object type", ACCESS_ALLOWED_OBJECT_ACE_TYPE, kNoType, nullptr, L"BU",
         kModify, false},
        {"allowed object with object types", ACCESS_ALLOWED_OBJECT_ACE_TYPE, kTyped, nullptr, L"BU",
         kModify, false},
        {"allowed object, SYSTEM", ACCESS_ALLOWED_OBJECT_ACE_TYPE, kTyped, nullptr, L"SY", kModify, true},
        {"allowed object, Users read", ACCESS_ALLOWED_OBJECT_ACE_TYPE, kNoType, nullptr, L"BU", kRead,
         true},
        {"allowed callback object", ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE, kNoType, nullptr, L"BU",
         kModify, false},
        {"compound, Users as client", ACCESS_ALLOWED_COMPOUND_ACE_TYPE, kPlain, L"SY", L"BU", kModify,
         false},
        {"compound, Users as server", ACCESS_ALLOWED_COMPOUND_ACE_TYPE, kPlain, L"BU", L"SY", kModify,
         false},
        {"compound, administrators only", ACCESS_ALLOWED_COMPOUND_ACE_TYPE, kPlain, L"SY", L"BA",
         kModify, true},
        {"denied object", ACCESS_DENIED_OBJECT_ACE_TYPE, kNoType, nullptr, L"BU", kModify, true},
        {"denied callback", ACCESS_DENIED_CALLBACK_ACE_TYPE, kPlain, nullptr, L"BU", kModify, true},
        {"audit", SYSTEM_AUDIT_ACE_TYPE, kPlain, nullptr, L"BU", kModify, true},
        {"alarm object", SYSTEM_ALARM_OBJECT_ACE_TYPE, kNoType, nullptr, L"BU", kModify, true},
        {"label", SYSTEM_MANDATORY_LABEL_ACE_TYPE, kPlain, nullptr, L"S-1-16-12288", 1, true},
        {"a kind not known", 0x30, kPlain, nullptr, L"BU", kRead, false},
    };
    PSID administrators = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(L"BA", &administrators));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<BYTE> ace = Ace(row.type, row.mask, row.objectFlags, row.server, row.sid);
        ASSERT_FALSE(ace.empty());
        alignas(DWORD) BYTE acl[512];
        ASSERT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl), sizeof(acl), ACL_REVISION_DS));
        ASSERT_TRUE(AddAccessAllowedAce(reinterpret_cast<PACL>(acl), ACL_REVISION_DS, FILE_ALL_ACCESS,
                                        administrators));
        ASSERT_TRUE(AddAce(reinterpret_cast<PACL>(acl), ACL_REVISION_DS, MAXDWORD, ace.data(),
                           static_cast<DWORD>(ace.size())));
        SECURITY_DESCRIPTOR sd;
        ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
        ASSERT_TRUE(SetSecurityDescriptorOwner(&sd, administrators, FALSE));
        ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, reinterpret_cast<PACL>(acl), FALSE));
        ASSERT_EQ(reinterpret_cast<PACL>(acl)->AceCount, 2);
        LPCWSTR why = WhyReplaceable(&sd, deepest, nullptr);
        EXPECT_EQ(why == nullptr, row.safe) << (why ? testing::PrintToString(std::wstring(why)) : "");
    }
    LocalFree(administrators);
}

// Paths that are not one plain spelling of a local folder, and the Windows
// folder (which WoW64 shows the 32-bit action as another folder), are
// refused before any descriptor is read; tried with this prefix's user as
// the stand-in, so that only the path can refuse them.
TEST(folderTrust, RefusesPathsThatAreNotPlainLocalFolders) {
    WineStandIn standIn;
    ASSERT_NE(standIn.Sid(), nullptr) << "these tests run on Wine";
    WCHAR shortName[MAX_PATH];
    DWORD n = GetShortPathNameW(L"C:\\Program Files\\", shortName, ARRAYSIZE(shortName));
    ASSERT_TRUE(n > 0 && n < ARRAYSIZE(shortName)) << GetLastError();
    ASSERT_NE(std::wstring(shortName), L"C:\\Program Files\\") << "no short name to try";
    const std::wstring shortDir = std::wstring(shortName) + L"Powerkeep\\";
    const wchar_t* const kNotLocal = L"is not a folder on a local drive";
    const wchar_t* const kNotPlain = L"is not a plain path";
    const wchar_t* const kDevice = L"names a device (CON, NUL, COM1...)";
    struct Row {
        std::wstring path;
        const wchar_t* why;  // null: safe
        std::wstring folder;
    } rows[] = {
        {L"C:\\Program Files\\Powerkeep\\", nullptr, L""},
        {L"\\\\server\\share\\Powerkeep\\", kNotLocal, L"\\\\server\\share\\Powerkeep\\"},
        {L"\\\\?\\C:\\Program Files\\Powerkeep\\", kNotLocal, L"\\\\?\\C:\\Program Files\\Powerkeep\\"},
        {L"\\\\.\\C:\\Program Files\\Powerkeep\\", kNotLocal, L"\\\\.\\C:\\Program Files\\Powerkeep\\"},
        {L"Powerkeep\\", kNotLocal, L"Powerkeep\\"},
        {L"C:\\Program Files\\Powerkeep", kNotLocal, L"C:\\Program Files\\Powerkeep"},
        {L"C:/Program Files/Powerkeep\\", kNotLocal, L"C:/Program Files/Powerkeep\\"},
        {L"C:\\Program Files/Powerkeep\\", kNotPlain, L"C:\\Program Files/Powerkeep\\"},
        {L"C:\\Tools\\..\\Powerkeep\\", kNotPlain, L"C:\\Tools\\..\\Powerkeep\\"},
        {L"C:\\Tools\\\\Powerkeep\\", kNotPlain, L"C:\\Tools\\\\Powerkeep\\"},
        {L"C:\\Program Files.\\Powerkeep\\", kNotPlain, L"C:\\Program Files.\\Powerkeep\\"},
        {L"C:\\Program Files \\Powerkeep\\", kNotPlain, L"C:\\Program Files \\Powerkeep\\"},
        {L"C:\\Program Files\\Powerkeep:data\\", kNotPlain, L"C:\\Program Files\\Powerkeep:data\\"},
        {L"C:\\Program Files\\Power*\\", kNotPlain, L"C:\\Program Files\\Power*\\"},
        {L"C:\\Windows\\System32\\Powerkeep\\", L"is in the Windows folder",
         L"C:\\Windows\\System32\\Powerkeep\\"},
        {shortDir, L"is a short (8.3) name: give the folder's long name", shortName},
        {L"C:\\Program Files\\NUL\\", kDevice, L"C:\\Program Files\\NUL\\"},
        {L"C:\\con\\Powerkeep\\", kDevice, L"C:\\con\\Powerkeep\\"},
        {L"C:\\Program Files\\Aux.txt\\", kDevice, L"C:\\Program Files\\Aux.txt\\"},
        {L"C:\\Program Files\\prn .log\\", kDevice, L"C:\\Program Files\\prn .log\\"},
        {L"C:\\Program Files\\Com1\\", kDevice, L"C:\\Program Files\\Com1\\"},
        {L"C:\\Program Files\\LPT9.a.b\\", kDevice, L"C:\\Program Files\\LPT9.a.b\\"},
        {L"C:\\Program Files\\COM\u00b2\\", kDevice, L"C:\\Program Files\\COM\u00b2\\"},
        {L"C:\\Program Files\\conout$\\", kDevice, L"C:\\Program Files\\conout$\\"},
        // Names that only begin like a device's are folders.
        {L"C:\\Program Files\\Console\\", nullptr, L""},
        {L"C:\\Program Files\\NULL.txt\\", nullptr, L""},
        {L"C:\\Program Files\\COM10\\", nullptr, L""},
        {L"C:\\Program Files\\.con\\", nullptr, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.path));
        WCHAR folder[MAX_PATH];
        LPCWSTR why = nullptr;
        bool safe = InstallDirIsSafe(row.path.c_str(), standIn.Sid(), folder, why);
        EXPECT_EQ(safe, row.why == nullptr);
        if (!row.why) continue;
        EXPECT_EQ(std::wstring(why ? why : L"(none)"), row.why);
        EXPECT_EQ(std::wstring(folder), row.folder);
    }
}

// A drive letter names the tree the folders are judged in only when it is
// a local fixed volume's: a letter made with subst (DefineDosDeviceW, in
// the caller's own namespace) names a folder, which SYSTEM's namespace may
// not have or may give another tree. The letters are the test's own and
// are removed after it.
class DefinedLetter {
public:
    DefinedLetter(DWORD flags, LPCWSTR target) : target_(target), raw_(flags & DDD_RAW_TARGET_PATH) {
        WCHAR device[MAX_PATH];
        for (WCHAR letter = L'P'; letter <= L'Y' && !letter_[0]; ++letter) {
            WCHAR drive[3] = {letter, L':', L'\0'};
            if (QueryDosDeviceW(drive, device, ARRAYSIZE(device)) == 0 &&
                DefineDosDeviceW(flags, drive, target))
                lstrcpyW(letter_, drive);
        }
    }
    ~DefinedLetter() {
        if (letter_[0])
            DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE |
                                 (raw_ ? DDD_RAW_TARGET_PATH : 0),
                             letter_, target_);
    }
    DefinedLetter(const DefinedLetter&) = delete;
    DefinedLetter& operator=(const DefinedLetter&) = delete;
    // "X:", or empty when no free letter could be defined.
    std::wstring Letter() const { return letter_; }

private:
    LPCWSTR target_;
    bool raw_;
    WCHAR letter_[3] = L"";
};

TEST(folderTrust, TheDriveLetterMustNameALocalFixedVolume) {
    WineStandIn standIn;
    ASSERT_NE(standIn.Sid(), nullptr) << "these tests run on Wine";
    WCHAR volume[MAX_PATH];
    ASSERT_NE(QueryDosDeviceW(L"C:", volume, ARRAYSIZE(volume)), 0u) << GetLastError();
    DefinedLetter substituted(0, L"C:\\Program Files");
    DefinedLetter onVolume(DDD_RAW_TARGET_PATH, volume);
    struct Row {
        const char* what;
        std::wstring letter;
        const wchar_t* why;
    } rows[] = {
        {"a subst letter into Program Files", substituted.Letter(),
         L"is not the letter of a local volume (subst or mapped)"},
        // Wine shows a letter defined while it runs on C:'s volume as no
        // drive at all (DRIVE_NO_ROOT_DIR).
        {"a letter on C:'s volume that is no fixed drive", onVolume.Letter(),
         L"is not on a fixed drive"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_FALSE(row.letter.empty()) << "no free letter defined: " << GetLastError();
        WCHAR folder[MAX_PATH];
        LPCWSTR why = nullptr;
        EXPECT_FALSE(InstallDirIsSafe((row.letter + L"\\Powerkeep\\").c_str(), standIn.Sid(), folder, why));
        EXPECT_EQ(std::wstring(why ? why : L"(none)"), row.why);
        EXPECT_EQ(std::wstring(folder), row.letter + L"\\");
    }
}

// Wine is told by ntdll's export alone: a module without it is Windows',
// and there nobody stands in for the trusted owner.
TEST(folderTrust, TheStandInAsksTheModuleForWine) {
    EXPECT_NE(WineStandIn(GetModuleHandleW(L"ntdll.dll")).Sid(), nullptr);
    EXPECT_EQ(WineStandIn(GetModuleHandleW(nullptr)).Sid(), nullptr) << "this program is no Wine";
    EXPECT_EQ(WineStandIn(GetModuleHandleW(L"kernel32.dll")).Sid(), nullptr);
    EXPECT_EQ(WineStandIn(nullptr).Sid(), nullptr);
}

// Every call that reads a folder's attributes, failed in turn with each
// error Windows gives: only "not found", below the root, is a folder the
// installer makes; any other failure, and any at the root, refuses the
// folder the call was handed, as "cannot be read". (Wine runs as root, so
// no folder's permissions make the call fail by themselves.)
TEST(folderTrust, AFolderThatCannotBeReadIsRefused) {
    WineStandIn standIn;
    ASSERT_NE(standIn.Sid(), nullptr) << "these tests run on Wine";
    // Three folders that exist and one the installer makes, all safe here.
    const wchar_t kDir[] = L"C:\\Program Files\\Common Files\\Powerkeep\\";
    WCHAR folder[MAX_PATH];
    LPCWSTR why = nullptr;
    ASSERT_TRUE(InstallDirIsSafe(kDir, standIn.Sid(), folder, why)) << testing::PrintToString(
        std::wstring(why ? why : L""));
    HMODULE decision = GetModuleHandleW(L"folder_trust.dll");
    ASSERT_GT(FaultHookModule(decision), 0);
    const DWORD errors[] = {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                            ERROR_SHARING_VIOLATION, ERROR_NOT_READY, ERROR_INVALID_NAME};
    for (DWORD error : errors) {
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "call " << n << " fails with " << error);
            FaultReset();
            ASSERT_TRUE(FaultArm("GetFileAttributesW", n, error));
            why = nullptr;
            bool safe = InstallDirIsSafe(kDir, standIn.Sid(), folder, why);
            std::wstring failedOn;
            for (size_t i = 0; i < FaultCallCount(); ++i)
                if (FaultCallAt(i).failed) failedOn = FaultCallAt(i).path;
            if (failedOn.empty()) {
                EXPECT_GT(n, 4u) << "not every folder on the way was read";
                break;
            }
            bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            if (missing && failedOn.size() > 3) {
                EXPECT_TRUE(safe) << "on " << testing::PrintToString(failedOn) << ": "
                                  << testing::PrintToString(std::wstring(why ? why : L""));
            } else {
                EXPECT_FALSE(safe) << "on " << testing::PrintToString(failedOn);
                EXPECT_EQ(std::wstring(why ? why : L"(none)"), L"cannot be read");
                EXPECT_EQ(std::wstring(folder), failedOn);
            }
        }
    }
    FaultReset();
    FaultUnhookModule(decision);
}

}  // namespace
