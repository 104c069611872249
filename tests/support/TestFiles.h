// Real files and folders for tests: a scratch folder that removes itself,
// and writers for the INI encodings the product reads.
#pragma once
#include <windows.h>
#include <string>

namespace pktest {

// Folder of the running test executable, with a trailing backslash.
std::wstring ExeDir();

// Creates every missing folder of a path.
void MakeDirs(const std::wstring& path);

// Removes a file or a whole folder tree; a missing one is not an error.
// What it cannot remove fails the test, naming it; false then.
bool RemoveTree(const std::wstring& path);

// Writes text as UTF-16LE with a byte-order mark (what the INI readers take
// for every language), or as bytes unchanged.
void WriteUtf16File(const std::wstring& path, const std::wstring& text);
void WriteBytesFile(const std::wstring& path, const std::string& bytes);
std::string ReadBytesFile(const std::wstring& path);
bool FileExists(const std::wstring& path);

// A fresh, empty folder under the build tree's scratch area; removed with
// everything in it when the object goes away. Path() ends with a backslash.
class ScratchDir {
public:
    explicit ScratchDir(const wchar_t* tag = L"t");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& rel) const { return path_ + rel; }

private:
    std::wstring path_;
};

// The current folder of this process, changed for a while and restored.
class CurrentDir {
public:
    explicit CurrentDir(const std::wstring& dir);
    ~CurrentDir();
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    wchar_t saved_[MAX_PATH];
};

// System default language the test run expects (PK_EXPECT_LANGID), or 0.
LANGID ExpectedLangId();

}  // namespace pktest
