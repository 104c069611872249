/*
 * Gives each test its own application folder under the all-users Programs folder and its own
 * install directory, then calls the two DLL exports on them. A test writes Language.ini and
 * catalogues, creates entries, calls Translate or Restore, and compares List with an expected map.
 * Since each file is created holding its own name, the listing still shows where an entry came
 * from after a rename. Paths are kept as ANSI strings, as the exports take them, and are widened
 * for the file helpers.
 */
#include "StartMenuFixture.h"

#include <shlobj.h>

#include "LanguageKey.h"

namespace mgtest {

std::wstring Wide(const std::string& ansi) {
    // The length is passed explicitly, so no terminator is counted and n is exactly the result's
    // size. Empty input gives 0, which skips the second call.
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &out[0], n);
    return out;
}

// The first call measures and the second converts. A character the ANSI code page lacks does not
// survive the trip.
std::string Narrow(const std::wstring& wide) {
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(n, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n,
                            nullptr, nullptr);
    return out;
}

std::string Pair(int n, const std::string& base, const std::string& local) {
    std::string i = std::to_string(n);
    return "BaseName" + i + "=" + base + "\r\nLocalName" + i + "=" + local + "\r\n";
}

MenuglotDll::MenuglotDll()
    : module_(LoadLibraryW(MenuglotPath().c_str())) {}

MenuglotDll::~MenuglotDll() {
    if (module_) FreeLibrary(module_);
}

ExportFn MenuglotDll::Find(const char* name) const {
    if (!module_) return nullptr;
    return reinterpret_cast<ExportFn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
}

void StartMenuTest::SetUp() {
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(dll_.Loaded()) << "cannot load " << Narrow(MenuglotPath());
    translate_ = dll_.Find("TranslateStartMenu");
    restore_ = dll_.Find("RestoreStartMenu");
    ASSERT_NE(translate_, nullptr);
    ASSERT_NE(restore_, nullptr);

    char programs[MAX_PATH];
    // The last argument, TRUE, creates the Programs folder when the system does not have it yet.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, programs, CSIDL_COMMON_PROGRAMS, TRUE));
    programs_ = programs;
    static unsigned counter = 0;
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one process, as in MenuglotTest-1234-1 and MenuglotTest-1234-2.
    appName_ = "MenuglotTest-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++counter);
    appDir_ = programs_ + "\\" + appName_;
    install_ = Narrow(dir_.Path());
    EmptyAppFolder();
}

void StartMenuTest::EmptyAppFolder() {
    pktest::RemoveTree(Wide(appDir_));
    // CreateDirectoryA fails on an existing folder, so this also proves that the old one was
    // really removed.
    ASSERT_TRUE(CreateDirectoryA(appDir_.c_str(), nullptr)) << appDir_;
}

void StartMenuTest::Reset() {
    pktest::RemoveTree(dir_.Path());
    // RemoveTree takes away the install directory itself, so it is made again under the same path
    // and install_ stays valid.
    pktest::MakeDirs(dir_.Path().substr(0, dir_.Path().size() - 1));
    EmptyAppFolder();
}

void StartMenuTest::TearDown() {
    // When SetUp stopped before setting appDir_, the path is empty and RemoveTree treats it as
    // missing.
    pktest::RemoveTree(Wide(appDir_));
    for (const std::string& path : extra_) pktest::RemoveTree(Wide(path));
}

void StartMenuTest::Map(const std::string& folderLines) {
    // Each call replaces the whole file, so all folder lines must be given at once.
    pktest::WriteBytesFile(Wide(install_ + "Language.ini"), "[Folder]\r\n" + folderLines);
}

void StartMenuTest::Catalogue(const std::string& folder, const std::string& lines,
                              const std::string& fileName) {
    pktest::WriteBytesFile(Wide(install_ + folder + "\\" + fileName), "[SMLocalize]\r\n" + lines);
}

std::string StartMenuTest::LangKey() { return pktest::LanguageKeyA(); }

void StartMenuTest::Make(const std::vector<std::string>& names, const std::string& folder) {
    std::string dir = folder.empty() ? appDir_ : folder;
    for (const std::string& name : names) {
        std::string path = dir + "\\" + name;
        if (!name.empty() && name.back() == '\\') {
            ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
            continue;
        }
        // CREATE_NEW refuses an existing name, so a duplicate in names fails the test instead of
        // overwriting an entry.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create " << path;
        DWORD written = 0;
        // A file created as A.lnk and later renamed to B.lnk is listed as B.lnk holding A.lnk.
        WriteFile(h, name.data(), static_cast<DWORD>(name.size()), &written, nullptr);
        CloseHandle(h);
    }
}

// Must stay in step with Make and List: "Sub\" becomes the key "Sub" with "<dir>", and a file maps
// to its own name.
Entries StartMenuTest::Fresh(const std::vector<std::string>& names) {
    Entries out;
    for (const std::string& name : names) {
        if (!name.empty() && name.back() == '\\')
            out[name.substr(0, name.size() - 1)] = "<dir>";
        else
            out[name] = name;
    }
    return out;
}

Entries StartMenuTest::List(const std::string& folder) const {
    std::string dir = folder.empty() ? appDir_ : folder;
    Entries out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    // A missing folder gives the same empty map as an empty one.
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        // Subfolders are not entered; to see inside one, List is called with its path.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            out[name] = "<dir>";
        else
            out[name] = pktest::ReadBytesFile(Wide(dir + "\\" + name));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return out;
}

// Passes any install directory through as given, while Translate and Restore supply install_ with
// its trailing backslash.
int StartMenuTest::Call(ExportFn fn, const std::string& installDir,
                        const std::string& catalogueName) const {
    return CallExport(fn, installDir.c_str(), catalogueName.c_str());
}

int StartMenuTest::Translate(const std::string& catalogueName) const {
    return Call(translate_, install_, catalogueName);
}

int StartMenuTest::Restore(const std::string& catalogueName) const {
    return Call(restore_, install_, catalogueName);
}

}  // namespace mgtest
