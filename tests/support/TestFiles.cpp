/*
 * Creates, reads and removes real files and folders for tests. Writing makes the parent folders
 * first, and both writers end in WriteBytesFile. Removal works through the tree without reporting
 * single errors, then checks once whether the top path is gone. ScratchDir and CurrentDir tie a
 * folder and the process's current folder to an object's lifetime, so cleanup follows scope.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <shlwapi.h>
#include <cstdlib>
#include <vector>

namespace pktest {

std::wstring ExeDir() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    // The + 1 keeps the backslash: C:\bin\t.exe gives C:\bin\.
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

void MakeDirs(const std::wstring& path) {
    // Starts behind the drive root, so C:\a\b creates C:\a at i = 4 and C:\a\b at i = 6. Paths
    // must therefore begin with a drive. Failures are ignored, since a folder that already exists
    // is one of them.
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\')
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
}

namespace {

// Goes depth first, because RemoveDirectoryW takes only empty folders. Errors are left for
// RemoveTree to detect.
void RemoveTreeQuietly(const std::wstring& p) {
    DWORD attr = GetFileAttributesW(p.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return;
    if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) {
        // A read-only file cannot be deleted until that attribute is cleared.
        SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(p.c_str());
        return;
    }
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((p + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring n = fd.cFileName;
            // Following "." or ".." would recurse without end or climb out of the tree.
            if (n != L"." && n != L"..") RemoveTreeQuietly(p + L"\\" + n);
        } while (FindNextFileW(h, &fd));
        // An open search handle would keep the folder from being removed below.
        FindClose(h);
    }
    RemoveDirectoryW(p.c_str());
}

}  // namespace

bool RemoveTree(const std::wstring& path) {
    std::wstring p = path;
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    RemoveTreeQuietly(p);
    if (GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    std::string narrow;
    // The test log gets plain ASCII; other characters show as '?'.
    for (wchar_t c : p) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    ADD_FAILURE() << "cannot remove " << narrow << " (error " << GetLastError() << ")";
    return false;
}

void WriteBytesFile(const std::wstring& path, const std::string& bytes) {
    size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos) MakeDirs(path.substr(0, slash));
    // Replaces an existing file. Share mode 0 makes this fail while another handle has the file
    // open.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create file";
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(written, bytes.size());
}

void WriteUtf16File(const std::wstring& path, const std::wstring& text) {
    // The length 2 is explicit, and wchar_t is already UTF-16LE on Windows, so the text "A" is
    // written as FF FE 41 00.
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    WriteBytesFile(path, bytes);
}

std::string ReadBytesFile(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty; FileExists tells a missing file from an empty
    // one.
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof(buf), &got, nullptr) && got > 0) out.append(buf, got);
    CloseHandle(h);
    return out;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ScratchDir::ScratchDir(const wchar_t* tag) {
    static unsigned counter = 0;
    const std::wstring root = std::wstring(PK_BINARY_DIR_W) + L"\\scratch";
    MakeDirs(root);
    // Process ids are each wineserver's own, and tests in other prefixes use
    // this folder at the same time: a name is this object's only when this
    // call creates the folder. A folder left by an earlier run is passed over.
    for (int tries = 0; tries < 10000; ++tries) {
        wchar_t name[64];
        wsprintfW(name, L"%s-%lu-%u", tag, GetCurrentProcessId(), ++counter);
        path_ = root + L"\\" + name + L"\\";
        if (CreateDirectoryW(path_.c_str(), nullptr)) return;
        // Other errors would come back for the next name too, so only a taken name is worth
        // another try.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    ADD_FAILURE() << "no scratch folder of its own under " << testing::PrintToString(root);
}

ScratchDir::~ScratchDir() { RemoveTree(path_); }

// Windows does not remove a process's current folder, so when dir is a ScratchDir, this object
// must be destroyed before it.
CurrentDir::CurrentDir(const std::wstring& dir) {
    GetCurrentDirectoryW(ARRAYSIZE(saved_), saved_);
    EXPECT_TRUE(SetCurrentDirectoryW(dir.c_str())) << "cannot enter the folder";
}

CurrentDir::~CurrentDir() { SetCurrentDirectoryW(saved_); }

LANGID ExpectedLangId() {
    const char* v = std::getenv("PK_EXPECT_LANGID");
    // Base 0 accepts both notations: 0x0409 and 1033 give the same id.
    return v ? static_cast<LANGID>(std::strtoul(v, nullptr, 0)) : 0;
}

}  // namespace pktest
