/*
 * Makes a randomly named folder below the temp path with an access list of its own, puts new files
 * into it and deletes the whole tree when the object goes. Create has to succeed first, as it
 * alone sets path_: while that is empty, NewFile, which Write and CopyIn both go through, refuses,
 * and the destructor deletes nothing. Paths are joined in MAX_PATH buffers, so one that is too
 * long makes the step fail or be passed over.
 */
#include "ProtectedFolder.h"

#include <ntsecapi.h>
#include <sddl.h>

#include "PathJoinAny.h"

namespace {

// Full control for SYSTEM and Administrators, inherited by all below; no
// entry of the temp folder's.
const WCHAR kOnlyAdministrators[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// The folder must end with a backslash, since names are appended to it as they are. What cannot be
// deleted is passed over; RemoveDirectoryW then fails on the folder that is not empty, and the
// rest of the tree is still cleared.
void RemoveTree(LPCWSTR folder) {
    WCHAR pattern[MAX_PATH];
    WIN32_FIND_DATAW found;
    HANDLE find = JoinPath(pattern, {folder, L"*"}) ? FindFirstFileW(pattern, &found)
                                                    : INVALID_HANDLE_VALUE;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            WCHAR path[MAX_PATH];
            LPCWSTR name = found.cFileName;
            // Following these two would send the recursion back into this folder or up into its
            // parent.
            if (lstrcmpW(name, L".") == 0 || lstrcmpW(name, L"..") == 0) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (JoinPath(path, {folder, name, L"\\"})) RemoveTree(path);
            } else if (JoinPath(path, {folder, name})) {
                DeleteFileW(path);
            }
        } while (FindNextFileW(find, &found));
        // Closed before the folder is removed, because an open search can hold the folder back.
        FindClose(find);
    }
    RemoveDirectoryW(folder);
}

}  // namespace

bool ProtectedFolder::Create() {
    WCHAR temp[MAX_PATH];
    BYTE random[16];
    DWORD n = GetTempPathW(ARRAYSIZE(temp), temp);
    // With too small a buffer GetTempPathW returns the size it needs, so n at or above the
    // buffer's size means that temp holds no path.
    if (n == 0 || n >= ARRAYSIZE(temp) || !RtlGenRandom(random, sizeof(random))) return false;
    WCHAR name[48] = L"Powerkeep-";
    // The prefix has 10 characters, so byte i lands at 10 + 2 * i; the last one fills 40 and 41,
    // and its terminator at 42 is still inside the 48.
    for (int i = 0; i < 16; ++i) wsprintfW(name + 10 + 2 * i, L"%02x", random[i]);
    WCHAR path[MAX_PATH];
    if (!JoinPath(path, {temp, name, L"\\"})) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    SECURITY_ATTRIBUTES sa = {sizeof(sa), Descriptor(), FALSE};
    if (!sa.lpSecurityDescriptor) return false;
    BOOL made = CreateDirectoryW(path, &sa);
    // Kept before LocalFree, which may change the last error.
    DWORD error = GetLastError();
    LocalFree(sa.lpSecurityDescriptor);
    if (!made) {
        SetLastError(error);
        return false;
    }
    lstrcpyW(path_, path);
    return true;
}

PSECURITY_DESCRIPTOR ProtectedFolder::Descriptor() {
    PSECURITY_DESCRIPTOR sd = nullptr;
    return ConvertStringSecurityDescriptorToSecurityDescriptorW(kOnlyAdministrators,
                                                                SDDL_REVISION_1, &sd, nullptr)
               ? sd
               : nullptr;
}

ProtectedFolder::~ProtectedFolder() {
    if (path_[0]) RemoveTree(path_);
}

HANDLE ProtectedFolder::NewFile(LPCWSTR relative) {
    WCHAR path[MAX_PATH];
    if (!path_[0] || !JoinPath(path, {path_, relative})) return INVALID_HANDLE_VALUE;
    // The folders on the way, each new or already made here.
    for (WCHAR* p = path + lstrlenW(path_); *p; ++p) {
        // The walk starts behind path_, so only folders below it are made: for de\x.ini it stops
        // at the one separator, cuts the path there, makes de and puts the separator back.
        if (*p != L'\\' && *p != L'/') continue;
        WCHAR keep = *p;
        *p = L'\0';
        // The result is not needed: a folder that exists already is fine, and one that could not
        // be made lets CreateFileW below fail.
        CreateDirectoryW(path, nullptr);
        *p = keep;
    }
    return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool ProtectedFolder::Write(LPCWSTR relative, const void* bytes, DWORD size) {
    HANDLE file = NewFile(relative);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

bool ProtectedFolder::CopyIn(LPCWSTR source, LPCWSTR relative) {
    // Sharing for reading only keeps others from writing to the source while it is copied.
    HANDLE from = CreateFileW(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE) return false;
    HANDLE to = NewFile(relative);
    bool ok = to != INVALID_HANDLE_VALUE;
    while (ok) {
        BYTE buffer[4096];
        DWORD read = 0, written = 0;
        ok = ReadFile(from, buffer, sizeof(buffer), &read, nullptr);
        // A successful read of 0 bytes is the end of the file and leaves ok true, so an empty
        // source gives an empty copy and success.
        if (!ok || read == 0) break;
        ok = WriteFile(to, buffer, read, &written, nullptr) && written == read;
    }
    if (to != INVALID_HANDLE_VALUE) CloseHandle(to);
    CloseHandle(from);
    return ok;
}
