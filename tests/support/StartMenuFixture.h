// A real application folder in the prefix's all-users Programs folder, an
// install directory with Language.ini and catalogues, and a Menuglot.dll
// loaded and called as the installer does: in the x64 test programs the
// build beside them, in the x86 one (tests/x86) the shipped 32-bit DLL.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Menuglot.h"
#include "TestFiles.h"

namespace mgtest {

using ExportFn = decltype(&TranslateStartMenu);
// Entry name to what it holds: a file holds the name it was created under,
// a folder "<dir>"; so a map shows which entry went where.
using Entries = std::map<std::string, std::string>;

std::wstring Wide(const std::string& ansi);
std::string Narrow(const std::wstring& wide);

// "BaseName<n>=base" and "LocalName<n>=local" lines.
std::string Pair(int n, const std::string& base, const std::string& local);

// Defined by each test program: the path of the Menuglot.dll it loads, and
// how it calls an export (the x86 program checks the calling convention).
std::wstring MenuglotPath();
int CallExport(ExportFn fn, const char* installDir, const char* catalogueName);

// Menuglot.dll loaded by path; freed when the owner goes away.
class MenuglotDll {
public:
    MenuglotDll();
    ~MenuglotDll();
    MenuglotDll(const MenuglotDll&) = delete;
    MenuglotDll& operator=(const MenuglotDll&) = delete;
    // By name, or by ordinal given as MAKEINTRESOURCEA(n).
    ExportFn Find(const char* name) const;
    bool Loaded() const { return module_ != nullptr; }

private:
    HMODULE module_;
};

class StartMenuTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes install directory files: Language.ini's [Folder] lines, and a
    // catalogue's [SMLocalize] lines in a language folder.
    void Map(const std::string& folderLines);
    void Catalogue(const std::string& folder, const std::string& lines,
                   const std::string& fileName = "SM.ini");
    // "AppName=<this test's application folder>" line.
    std::string AppLine() const { return "AppName=" + appName_ + "\r\n"; }
    // The language key of the system's default language ("0x0409").
    static std::string LangKey();

    // Creates files (or, for a name ending in '\', folders) in folder
    // (default: the application folder) and lists what it holds.
    void Make(const std::vector<std::string>& names, const std::string& folder = "");
    Entries List(const std::string& folder = "") const;
    // Entries as Make creates them, for expectations.
    static Entries Fresh(const std::vector<std::string>& names);
    // For tables of cases: an empty application folder, and also an empty
    // install directory.
    void EmptyAppFolder();
    void Reset();
    // Names that would leave the application folder (outside: the name of
    // an item beside it), each refused by the one name rule.
    std::vector<std::string> HostileNames(const std::string& outside) const {
        return {"..\\" + outside, "../" + outside, "Sub\\inner.lnk", "Sub/inner.lnk",
                "C:" + outside, programs_ + "\\" + outside, "\\" + outside,
                "..", ".", "...", ". .", ".. ", "name.lnk:stream"};
    }
    // A path outside the application folder to remove after the test.
    void RemoveLater(const std::string& path) { extra_.push_back(path); }

    int Translate(const std::string& catalogueName = "SM.ini") const;
    int Restore(const std::string& catalogueName = "SM.ini") const;
    int Call(ExportFn fn, const std::string& installDir, const std::string& catalogueName) const;

    pktest::ScratchDir dir_{L"menuglot"};
    std::string install_;   // with its trailing backslash
    std::string programs_;  // the all-users Programs folder
    std::string appName_;   // unique per test
    std::string appDir_;
    MenuglotDll dll_;
    ExportFn translate_ = nullptr;
    ExportFn restore_ = nullptr;

private:
    std::vector<std::string> extra_;
};

}  // namespace mgtest
