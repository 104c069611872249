// A folder of the action's own below the temp folder of the account it runs
// as (LocalSystem's: Windows\Temp), named at random, that only SYSTEM and
// Administrators may open. The Menuglot the action loads and the catalogue
// copies it reads lie there, never in a folder a user could write; the
// folder goes, with all it holds, when the object does.
#pragma once
#include <windows.h>

class ProtectedFolder {
public:
    ProtectedFolder() = default;
    ~ProtectedFolder();
    ProtectedFolder(const ProtectedFolder&) = delete;
    ProtectedFolder& operator=(const ProtectedFolder&) = delete;

    // A new folder; false, with the error in GetLastError, when it cannot
    // be made (a name that exists already is never reused).
    bool Create();
    // Its path, ending with a backslash.
    LPCWSTR Path() const { return path_; }
    // The descriptor Create gives the folder (for LocalFree); null, with
    // the error in GetLastError, when it cannot be built.
    static PSECURITY_DESCRIPTOR Descriptor();

    // A new file at relative (folders below made as needed) holding bytes.
    bool Write(LPCWSTR relative, const void* bytes, DWORD size);
    // A new file at relative holding the file at source, read once.
    bool CopyIn(LPCWSTR source, LPCWSTR relative);

private:
    HANDLE NewFile(LPCWSTR relative);
    WCHAR path_[MAX_PATH] = L"";
};
