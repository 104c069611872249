// Every fallible call of the shipped custom action and of the shipped
// Menuglot, failed in turn on each run path. A clean run of the path records
// the calls the DLL under test makes through its imports (the injector's
// hooks on the action, and on the Menuglot it loads, or on the shipped
// Menuglot called directly); then each recorded (function, occurrence) is
// failed with each error of its function, except the calls of kNotFailed.
// One oracle judges every cell: no crash, no hang; no path outside the
// path's own folders handed to a file function, and no module loaded from
// anywhere but the action's own folder; each entry under the name it bore
// or the name the clean run gave it, none lost or doubled; the rollback twin
// (or, for Menuglot, the other export) run after it gives back exactly
// what was there; the immediate check refuses the folder whenever a call it
// judged by failed; the plans leave the disk alone and never give a step
// data without its twin, nor remember a folder that existed.
#include "StartMenuFixture.h"

#include <msi.h>
#include <msiquery.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ActionPackage.h"
#include "FaultInject.h"
#include "LoadRecorder.h"
#include "StdcallCheck.h"
#include "TestHang.h"

namespace {

using mgtest::Narrow;
using mgtest::Pair;
using mgtest::Wide;

// The calls never failed, and why. Every other call a clean run records is.
const std::map<std::string, const char*> kNotFailed = {
    {"GetProcessHeap", "returns the heap the process was started with, kept in its own block: "
                       "nothing to fail"},
    {"CloseHandle", "releases: fails only for a handle that is not open, which the code never "
                    "holds; injected, the handle would stay open, as Windows never leaves it"},
    {"FindClose", "releases, as CloseHandle"},
    {"LocalFree", "releases, as CloseHandle"},
    {"HeapFree", "releases, as CloseHandle"},
    {"FreeLibrary", "releases, as CloseHandle: the module would stay loaded"},
    {"MsiCloseHandle", "releases, as CloseHandle"},
    {"CompareStringOrdinal", "fails only for an invalid argument (a null string, a negative "
                             "length other than -1), which the code never passes"},
};

// The errors a call is failed with: the one Windows most plausibly gives
// it, and more where the code under test tells errors apart (a missing
// file from one it may not read).
std::vector<DWORD> ErrorsOf(const std::string& function) {
    static const std::map<std::string, std::vector<DWORD>> errors = {
        {"GetFileAttributesA", {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND}},
        {"GetFileAttributesW", {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND}},
        {"CreateFileW", {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND}},
        {"FindFirstFileW", {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND}},
        {"GetNamedSecurityInfoW", {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND}},
        {"GetLongPathNameW", {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND}},
        {"CreateDirectoryW", {ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS}},
        {"WriteFile", {ERROR_DISK_FULL}},
        {"GetPrivateProfileStringA", {ERROR_FILE_NOT_FOUND}},
        {"HeapAlloc", {ERROR_NOT_ENOUGH_MEMORY}},
        {"MsiCreateRecord", {ERROR_NOT_ENOUGH_MEMORY}},
        {"LoadResource", {ERROR_NOT_ENOUGH_MEMORY}},
        {"ConvertStringSidToSidW", {ERROR_NOT_ENOUGH_MEMORY}},
        {"ConvertStringSecurityDescriptorToSecurityDescriptorW", {ERROR_NOT_ENOUGH_MEMORY}},
        {"MultiByteToWideChar", {ERROR_NO_UNICODE_TRANSLATION, ERROR_INSUFFICIENT_BUFFER}},
        {"WideCharToMultiByte", {ERROR_NO_UNICODE_TRANSLATION, ERROR_INSUFFICIENT_BUFFER}},
        {"GetModuleHandleW", {ERROR_MOD_NOT_FOUND}},
        {"LoadLibraryExW", {ERROR_MOD_NOT_FOUND, ERROR_ACCESS_DENIED}},
        {"GetProcAddress", {ERROR_PROC_NOT_FOUND}},
        {"FindResourceW", {ERROR_RESOURCE_TYPE_NOT_FOUND}},
        {"SizeofResource", {ERROR_RESOURCE_DATA_NOT_FOUND}},
        {"GetAce", {ERROR_INVALID_PARAMETER}},
        {"GetSecurityDescriptorOwner", {ERROR_INVALID_SECURITY_DESCR}},
        {"GetSecurityDescriptorDacl", {ERROR_INVALID_SECURITY_DESCR}},
        {"MsiGetPropertyW", {ERROR_INVALID_HANDLE, ERROR_MORE_DATA}},
        {"MsiSetPropertyW", {ERROR_FUNCTION_FAILED}},
        {"MsiRecordSetStringW", {ERROR_INVALID_HANDLE}},
        {"MsiProcessMessage", {ERROR_INSTALL_FAILURE}},
        {"SHGetFolderPathW", {ERROR_PATH_NOT_FOUND}},
        {"SHGetSpecialFolderPathA", {ERROR_PATH_NOT_FOUND}},
        {"SystemFunction036", {ERROR_NOT_ENOUGH_MEMORY}},
        // Their failure value alone tells it: they set no error code.
        {"GetDriveTypeW", {NO_ERROR}},
        {"LockResource", {NO_ERROR}},
    };
    auto it = errors.find(function);
    return it == errors.end() ? std::vector<DWORD>{ERROR_ACCESS_DENIED} : it->second;
}

std::string ErrorName(DWORD error) {
    static const std::map<DWORD, const char*> names = {
        {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED"},
        {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND"},
        {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND"},
        {ERROR_ALREADY_EXISTS, "ERROR_ALREADY_EXISTS"},
        {ERROR_DISK_FULL, "ERROR_DISK_FULL"},
        {ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY"},
        {ERROR_NO_UNICODE_TRANSLATION, "ERROR_NO_UNICODE_TRANSLATION"},
        {ERROR_INSUFFICIENT_BUFFER, "ERROR_INSUFFICIENT_BUFFER"},
        {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER"},
        {ERROR_MOD_NOT_FOUND, "ERROR_MOD_NOT_FOUND"},
        {ERROR_PROC_NOT_FOUND, "ERROR_PROC_NOT_FOUND"},
        {ERROR_RESOURCE_TYPE_NOT_FOUND, "ERROR_RESOURCE_TYPE_NOT_FOUND"},
        {ERROR_RESOURCE_DATA_NOT_FOUND, "ERROR_RESOURCE_DATA_NOT_FOUND"},
        {ERROR_INVALID_SECURITY_DESCR, "ERROR_INVALID_SECURITY_DESCR"},
        {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE"},
        {ERROR_MORE_DATA, "ERROR_MORE_DATA"},
        {ERROR_FUNCTION_FAILED, "ERROR_FUNCTION_FAILED"},
        {ERROR_INSTALL_FAILURE, "ERROR_INSTALL_FAILURE"},
    };
    if (error == NO_ERROR) return "(its failure value)";
    auto it = names.find(error);
    return it == names.end() ? std::to_string(error) : it->second;
}

// Calls that only report (the installer's log): their failure changes no
// outcome.
const std::set<std::string> kReportOnly = {"MsiCreateRecord", "MsiRecordSetStringW",
                                           "MsiProcessMessage"};

// Functions whose recorded argument is a file-system path, and those of
// them that load a module.
const std::set<std::string> kPathFunctions = {
    "CreateFileW",      "DeleteFileW",         "MoveFileA",          "MoveFileW",
    "CreateDirectoryW", "RemoveDirectoryW",    "FindFirstFileW",     "GetFileAttributesA",
    "GetFileAttributesW", "GetLongPathNameW",  "GetDriveTypeW",      "GetPrivateProfileStringA",
    "GetPrivateProfileStringW", "LoadLibraryA", "LoadLibraryW",      "LoadLibraryExW",
    "GetNamedSecurityInfoW"};
const std::set<std::string> kLoadFunctions = {"LoadLibraryA", "LoadLibraryW", "LoadLibraryExW"};

struct SeenCall {
    std::string function;
    unsigned occurrence;
    bool failed;
    std::wstring path;
};

std::vector<SeenCall> RecordedCalls() {
    std::vector<SeenCall> calls;
    for (size_t i = 0; i < FaultCallCount(); ++i) {
        FaultCall c = FaultCallAt(i);
        calls.push_back({c.function, c.occurrence, c.failed, c.path ? c.path : L""});
    }
    return calls;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& head) {
    return text.size() >= head.size() &&
           CompareStringOrdinal(text.c_str(), static_cast<int>(head.size()), head.c_str(),
                                static_cast<int>(head.size()), TRUE) == CSTR_EQUAL;
}

// What a run leaves in the folders a path may touch: every file by its path
// and content, every folder by its path and "<dir>". An aside name's tag,
// new for every plan, reads "{tag}".
using State = std::map<std::string, std::string>;

void AddTree(const std::string& path, State& state) {
    static const std::regex tag("\\.[0-9a-f]{8}\\.pk-aside$");
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    std::string key = std::regex_replace(path, tag, ".{tag}.pk-aside");
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        state[key] = pktest::ReadBytesFile(Wide(path));
        return;
    }
    state[key] = "<dir>";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") AddTree(path + "\\" + name, state);
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// Empty when every item of got stands where before or done had it: each
// file's content at most once, at a path where before or the clean run
// (done) held that content, and present when both held it; every folder
// one of theirs, and present when both held it. Else what broke it.
std::string EachItemBeforeOrDone(const State& before, const State& done, const State& got) {
    std::map<std::string, int> seen;
    for (const auto& [path, content] : got) {
        auto held = [&](const State& s) {
            auto it = s.find(path);
            return it != s.end() && it->second == content;
        };
        if (!held(before) && !held(done))
            return path + " holds " + (content == "<dir>" ? "a folder" : "\"" + content + "\"") +
                   ", which neither the start nor the clean run put there";
        if (content != "<dir>" && ++seen[content] > 1) return "\"" + content + "\" twice";
    }
    for (const auto& [path, content] : before) {
        bool kept = content == "<dir>" ? done.count(path) && !got.count(path)
                                       : std::any_of(done.begin(), done.end(),
                                                     [&](const auto& d) { return d.second == content; }) &&
                                             !seen.count(content);
        if (kept) return path + " (" + content + ") is gone, though the clean run kept it";
    }
    return "";
}

std::string Describe(const State& state) {
    std::string out;
    for (const auto& [path, content] : state)
        out += "  " + path + (content == "<dir>" ? "\\" : " = \"" + content + "\"") + "\n";
    return out;
}

// A call under test run on a thread of its own: a call that does not return
// within the bound ends the program, naming the cell.
struct BoundedJob {
    const std::function<UINT()>* call;
    UINT result;
};
DWORD WINAPI RunJob(LPVOID p) {
    auto* job = static_cast<BoundedJob*>(p);
    job->result = (*job->call)();
    return 0;
}
// The cell running now, for a crash: it ends the program naming the cell.
std::string g_cell;
LONG WINAPI NameTheCrashedCell(EXCEPTION_POINTERS* info) {
    std::fflush(stdout);
    std::fprintf(stderr, "CRASH: exception 0x%08lx in %s\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode), g_cell.c_str());
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}
UINT Bounded(const std::string& cell, const std::function<UINT()>& call) {
    g_cell = cell;
    BoundedJob job{&call, 0};
    HANDLE thread = CreateThread(nullptr, 0, RunJob, &job, 0, nullptr);
    if (!thread) {
        ADD_FAILURE() << "no thread for " << cell;
        return ~0u;
    }
    if (WaitForSingleObject(thread, 30000) != WAIT_OBJECT_0)
        pktest::EndHungTest(cell + " did not return within 30000 ms");
    CloseHandle(thread);
    return job.result;
}

// What the path is, which decides the rules beyond the common ones.
enum class Kind {
    Check,        // CheckInstallDir: refuses what it could not judge
    PlanEntries,  // immediate: the deferred steps' data
    PlanFolders,  // immediate: the folders the installation makes
    Step,         // a deferred step with a twin that undoes it
    Last,         // a rollback or commit: nothing undoes it
    Export,       // a Menuglot export; the other one undoes it
};

struct Path {
    const char* entry;  // the action's entry, or Menuglot's export
    Kind kind;
    const char* twin;   // run after the step, unarmed
};

class faultMatrix : public mgtest::StartMenuTest {
protected:
    void SetUp() override {
        mgtest::StartMenuTest::SetUp();
        if (HasFatalFailure()) return;
        SetUnhandledExceptionFilter(NameTheCrashedCell);
        action_.Reset(LoadLibraryW(PK_SETUP_ACTION_W));
        ASSERT_NE(action_.Get(), nullptr) << "cannot load " << Narrow(PK_SETUP_ACTION_W);
        ASSERT_GT(FaultHookModule(action_.Get()), 0);
        menuglot_ = GetModuleHandleW(mgtest::MenuglotPath().c_str());
        ASSERT_NE(menuglot_, nullptr);
        ASSERT_GT(FaultHookModule(menuglot_), 0);
        std::wstring path = packageDir_ / L"action.msi";
        ASSERT_NO_FATAL_FAILURE(WriteActionPackage(path, PK_SETUP_ACTION_W, {}));
        ASSERT_EQ(MsiOpenPackageW(path.c_str(), package_.Out()), static_cast<UINT>(ERROR_SUCCESS));
        made_ = "C:\\PowerkeepMatrix-" + std::to_string(GetCurrentProcessId());
        temp_ = Narrow(tempDir_.Path());
        DWORD had = GetEnvironmentVariableW(L"TMP", savedTmp_, MAX_PATH);
        hadTmp_ = had > 0 && had < MAX_PATH;
        SetEnvironmentVariableW(L"TMP", tempDir_.Path().c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"TMP", hadTmp_ ? savedTmp_ : nullptr);
        FaultReset();
        if (action_.Get()) FaultUnhookModule(action_.Get());
        if (menuglot_) FaultUnhookModule(menuglot_);
        package_.Reset();
        action_.Reset();
        pktest::RemoveTree(Wide(made_));
        mgtest::StartMenuTest::TearDown();
    }

    // The product's Start-menu folder, as the package passes it.
    std::string MenuDir() const { return appDir_ + "\\"; }

    void SetProperty(const char* name, const std::string& value) {
        ASSERT_EQ(MsiSetPropertyW(package_.Get(), Wide(name).c_str(), Wide(value).c_str()),
                  static_cast<UINT>(ERROR_SUCCESS));
    }
    std::string Property(const char* name) const {
        wchar_t value[4096] = L"";
        DWORD cch = ARRAYSIZE(value);
        MsiGetPropertyW(package_.Get(), Wide(name).c_str(), value, &cch);
        return Narrow(value);
    }

    // The entry or export called as the installer calls it: through the
    // thunk, which checks the convention.
    UINT Invoke(const char* entry, Kind kind) {
        if (kind == Kind::Export) {
            mgtest::ExportFn fn = dll_.Find(entry);
            EXPECT_NE(fn, nullptr) << entry;
            return fn ? static_cast<UINT>(mgtest::CallExport(fn, install_.c_str(), "SM.ini")) : ~0u;
        }
        void* fn = reinterpret_cast<void*>(GetProcAddress(action_.Get(), entry));
        EXPECT_NE(fn, nullptr) << entry;
        if (!fn) return ~0u;
        StdcallOutcome call = CallStdcall(
            fn, {reinterpret_cast<const void*>(static_cast<uintptr_t>(package_.Get()))});
        EXPECT_EQ(call.broken, "") << entry << " broke the stdcall convention";
        return static_cast<UINT>(call.result);
    }

    // The folders a path may touch, as they are now.
    State Snapshot() const {
        State state;
        for (const std::string& root : {appDir_, install_.substr(0, install_.size() - 1), made_})
            AddTree(root, state);
        return state;
    }

    // The fixture of each path: entries, install folder, data.
    void Arrange(const Path& path) {
        ASSERT_NO_FATAL_FAILURE(Reset());
        pktest::RemoveTree(Wide(made_));
        for (const char* name : {"CustomActionData", "INSTALLDIR", "ProgramMenuDir",
                                 "PowerkeepEntries", "POWERKEEPMADEFOLDERS", "TranslateEntries",
                                 "UndoTranslateEntries", "RestoreEntries", "UndoRestoreEntries",
                                 "CommitRestoreEntries", "RemoveMadeFolders"})
            SetProperty(name, "");
        const std::string entry = path.entry;
        const std::string steps = "R--A." + std::string(kTag);
        if (path.kind == Kind::Export) {
            Map("Default=English\r\n");
            Catalogue("English", AppLine() + Pair(0, "a.lnk", "alpha.lnk") +
                                     Pair(1, "b.lnk", "beta.lnk") + Pair(2, "Tools", "Extras"));
            bool localized = entry == "RestoreStartMenu";
            Make({localized ? "alpha.lnk" : "a.lnk", localized ? "beta.lnk" : "b.lnk",
                  localized ? "Extras\\" : "Tools\\"});
            Make({"inner.lnk"}, appDir_ + (localized ? "\\Extras" : "\\Tools"));
        } else if (path.kind == Kind::Check || path.kind == Kind::PlanFolders ||
                   entry == "RemoveMadeFolders") {
            // An existing folder below the root, and below it folders the
            // installation makes.
            pktest::MakeDirs(Wide(made_));
            const std::string dir = made_ + "\\Made\\Powerkeep\\";
            SetProperty("INSTALLDIR", path.kind == Kind::Check ? made_ + "\\Powerkeep\\" : dir);
            if (entry == "RemoveMadeFolders") {
                pktest::MakeDirs(Wide(dir.substr(0, dir.size() - 1)));
                SetProperty("CustomActionData", dir + "|" + made_ + "\\Made\\");
            }
        } else {
            Map("Default=English\r\n");
            Catalogue("English",
                      AppLine() + Pair(0, "Powerkeep.lnk", "USB charging.lnk") +
                          Pair(1, "Uninstall Powerkeep.lnk", "Remove USB charging.lnk"),
                      "PWKMSG.ini");
            if (entry == "TranslateEntries") {
                Make({"Powerkeep.lnk", "Uninstall Powerkeep.lnk"});
            } else if (entry == "UndoTranslateEntries") {
                Make({"USB charging.lnk", "Remove USB charging.lnk"});
            } else if (entry == "CommitRestoreEntries") {
                // A removal: the base-named entries gone, what the restore
                // set aside left; the commit deletes it and the folder.
                Make({"Powerkeep deinstallieren.lnk." + std::string(kTag) + ".pk-aside"});
            } else if (entry == "UndoRestoreEntries") {
                Make({"Powerkeep.lnk", "Uninstall Powerkeep.lnk",
                      "Powerkeep deinstallieren.lnk." + std::string(kTag) + ".pk-aside"});
            } else {  // RestoreEntries, PlanEntries: what a restore meets
                Make({"USB charging.lnk", "Uninstall Powerkeep.lnk", "Powerkeep deinstallieren.lnk"});
            }
            SetProperty("CustomActionData", install_ + "|" + MenuDir() + "|" +
                                                (entry == "TranslateEntries" ? "----." + std::string(kTag)
                                                                             : steps) +
                                                "|" + kPairs);
            SetProperty("INSTALLDIR", install_);
            SetProperty("ProgramMenuDir", MenuDir());
            SetProperty("PowerkeepEntries", kPairs);
        }
    }

    // A run of the path, armed with `arm` (none for the clean run).
    struct Run {
        UINT result = 0;
        std::vector<SeenCall> calls;
        State before, after;
        std::map<std::string, std::string> properties;
    };
    Run RunPath(const Path& path, const std::string& cell, const SeenCall* arm = nullptr,
                DWORD error = 0) {
        Run run;
        Arrange(path);
        run.before = Snapshot();
        FaultReset();
        if (arm) {
            EXPECT_TRUE(FaultArm(arm->function.c_str(), arm->occurrence, error)) << cell;
        }
        {
            // The Menuglot the action loads is hooked from its load to its end.
            LoadRecorder hooks(
                [](const std::wstring& p, HMODULE m) {
                    if (EndsWithNoCase(p, L"\\Menuglot.dll")) FaultHookModule(m);
                },
                [](const std::wstring& p, HMODULE m) {
                    if (EndsWithNoCase(p, L"\\Menuglot.dll")) FaultUnhookModule(m);
                });
            run.result = Bounded(cell, [&] { return Invoke(path.entry, path.kind); });
        }
        run.calls = RecordedCalls();
        EXPECT_EQ(FaultCallsLost(), 0u) << cell;
        FaultReset();
        run.after = Snapshot();
        for (const char* name : {"TranslateEntries", "UndoTranslateEntries", "RestoreEntries",
                                 "UndoRestoreEntries", "CommitRestoreEntries",
                                 "POWERKEEPMADEFOLDERS", "RemoveMadeFolders"})
            run.properties[name] = Property(name);
        return run;
    }

    // The folders the path's file functions may be handed, and where a
    // module may come from: the action's own folder in the temp folder.
    bool Trusted(const Path& path, const std::string& function, const std::wstring& file) const {
        const std::wstring own = Wide(temp_) + L"Powerkeep-";
        if (kLoadFunctions.count(function)) return StartsWithNoCase(file, own);
        std::vector<std::wstring> roots;
        if (path.kind == Kind::Export) {
            roots = {Wide(install_), Wide(appDir_ + "\\")};
        } else if (path.kind == Kind::Check || path.kind == Kind::PlanFolders ||
                   std::string(path.entry) == "RemoveMadeFolders") {
            // INSTALLDIR and the folders above it, each exactly.
            std::wstring dir = Wide(Property("INSTALLDIR"));
            if (StartsWithNoCase(file, dir)) return true;
            for (size_t end = dir.find(L'\\'); end != std::wstring::npos; end = dir.find(L'\\', end + 1))
                if (CompareStringOrdinal(file.c_str(), -1, dir.substr(0, end + 1).c_str(), -1,
                                         TRUE) == CSTR_EQUAL)
                    return true;
            return false;
        } else {
            roots = {Wide(install_), Wide(MenuDir()), own};
        }
        return std::any_of(roots.begin(), roots.end(),
                           [&](const std::wstring& r) { return StartsWithNoCase(file, r); });
    }

    // The oracle: what broke a rule in this cell, empty when none did.
    std::string Judge(const Path& path, const Run& clean, const Run& run, const SeenCall& armed,
                      DWORD error) {
        std::string broke;
        auto rule = [&](bool holds, const std::string& what) {
            if (!holds) broke += (broke.empty() ? "" : "; ") + what;
        };
        const SeenCall* failed = nullptr;
        for (const SeenCall& c : run.calls) {
            if (c.failed) failed = &c;
            if (!kPathFunctions.count(c.function)) continue;
            // Two paths (a move) are recorded as "from -> to".
            size_t arrow = c.path.find(L" -> ");
            for (const std::wstring& p :
                 {c.path.substr(0, arrow), arrow == std::wstring::npos ? L"" : c.path.substr(arrow + 4)})
                if (!p.empty())
                    rule(Trusted(path, c.function, p), c.function + " handed " + Narrow(p));
        }
        rule(failed != nullptr, "the armed call was never made");
        bool reportOnly = kReportOnly.count(armed.function) > 0;
        switch (path.kind) {
        case Kind::Check: {
            rule(run.after == run.before, "changed the disk");
            bool madeByInstaller = armed.function == "GetFileAttributesW" && failed &&
                                   failed->path.size() > 3 &&
                                   (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
            if (reportOnly)
                rule(run.result == clean.result, "a failed log line changed the verdict");
            else if (!madeByInstaller)
                rule(run.result == ERROR_INSTALL_FAILURE,
                     "returned " + std::to_string(run.result) + ", not a refusal");
            break;
        }
        case Kind::PlanEntries: {
            rule(run.after == run.before, "changed the disk");
            auto& p = run.properties;
            for (auto [step, twin] : {std::pair<const char*, const char*>{"TranslateEntries",
                                                                           "UndoTranslateEntries"},
                                      {"RestoreEntries", "UndoRestoreEntries"}})
                rule(p.at(step).empty() || p.at(twin) == p.at(step),
                     std::string(step) + " has data its twin " + twin + " lacks");
            if (!p.at("RestoreEntries").empty() && p.at("UndoRestoreEntries") == p.at("RestoreEntries")) {
                // The plan it made, run and undone.
                SetProperty("CustomActionData", p.at("RestoreEntries"));
                Invoke("RestoreEntries", Kind::Step);
                State restored = Snapshot();
                std::string items = EachItemBeforeOrDone(run.before, restoreDone_, restored);
                rule(items.empty(), "its plan, run: " + items);
                Invoke("UndoRestoreEntries", Kind::Step);
                rule(Snapshot() == run.before, "its plan, run and undone, left:\n" + Describe(Snapshot()));
            }
            break;
        }
        case Kind::PlanFolders: {
            rule(run.after == run.before, "changed the disk");
            auto split = [](const std::string& list) {
                std::set<std::string> out;
                for (size_t b = 0; b < list.size();) {
                    size_t e = list.find('|', b);
                    if (e == std::string::npos) e = list.size();
                    out.insert(list.substr(b, e - b));
                    b = e + 1;
                }
                return out;
            };
            // A folder the cell's failed call reported missing counts as missing.
            std::set<std::string> made = split(clean.properties.at("RemoveMadeFolders"));
            if (failed && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
                made.insert(Narrow(failed->path));
            for (const char* name : {"POWERKEEPMADEFOLDERS", "RemoveMadeFolders"})
                for (const std::string& f : split(run.properties.at(name)))
                    rule(made.count(f) > 0, std::string(name) + " names " + f + ", which existed");
            break;
        }
        case Kind::Step:
        case Kind::Last:
        case Kind::Export: {
            if (reportOnly) {
                rule(run.after == clean.after, "a failed log line changed the outcome");
            } else if (path.kind == Kind::Export && run.result == 0) {
                rule(run.after == run.before, "returned 0, yet renamed");
            } else {
                rule(path.kind != Kind::Export || run.result == 1,
                     "returned " + std::to_string(run.result));
                std::string items = EachItemBeforeOrDone(run.before, clean.after, run.after);
                rule(items.empty(), items);
            }
            if (path.twin) {
                Invoke(path.twin, path.kind);
                State undone = Snapshot();
                rule(undone == run.before, std::string(path.twin) + " after it left:\n" + Describe(undone));
            }
            break;
        }
        }
        if (path.kind != Kind::Check && path.kind != Kind::Export)
            rule(run.result == ERROR_SUCCESS, "returned " + std::to_string(run.result));
        return broke;
    }

    // Every cell of the path: its calls, each occurrence, each error.
    void RunMatrix(const Path& path) {
        Run clean = RunPath(path, std::string(path.entry) + " clean");
        ASSERT_FALSE(clean.calls.empty()) << "the clean run made no call the injector sees";
        if (path.kind == Kind::PlanEntries) {
            // What the clean plan's restore gives, for the plans the cells make.
            SetProperty("CustomActionData", clean.properties.at("RestoreEntries"));
            Invoke("RestoreEntries", Kind::Step);
            restoreDone_ = Snapshot();
            EXPECT_NE(restoreDone_, clean.before) << "the clean plan restores nothing";
        }
        ExpectCleanRunDoesItsWork(path, clean);
        // Where the path reaches Menuglot, its calls are seen too (it alone
        // moves files by ANSI names).
        if (std::string(path.entry) == "TranslateEntries") {
            EXPECT_TRUE(std::any_of(clean.calls.begin(), clean.calls.end(),
                                    [](const SeenCall& c) { return c.function == "MoveFileA"; }))
                << "the Menuglot the action loads was not hooked";
        }
        std::vector<std::string> broken;
        int cells = 0;
        auto start = std::chrono::steady_clock::now();
        for (const SeenCall& call : clean.calls) {
            if (kNotFailed.count(call.function)) continue;
            for (DWORD error : ErrorsOf(call.function)) {
                std::string cell = call.function + "#" + std::to_string(call.occurrence) + " " +
                                   ErrorName(error) +
                                   (call.path.empty() ? "" : " (" + Narrow(call.path) + ")");
                Run run = RunPath(path, std::string(path.entry) + ": " + cell, &call, error);
                ++cells;
                std::string broke = Judge(path, clean, run, call, error);
                if (!broke.empty()) broken.push_back(cell + ": " + broke);
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string list;
        for (const std::string& b : broken) list += "\n  " + b;
        EXPECT_TRUE(broken.empty()) << broken.size() << " of " << cells << " cells broke a rule:" << list;
        std::printf("%s: %zu calls recorded, %d cells in %.1f s\n", path.entry, clean.calls.size(),
                    cells, seconds);
    }

    // The clean run's outcome, so that the cells have something to lose.
    void ExpectCleanRunDoesItsWork(const Path& path, const Run& clean) {
        switch (path.kind) {
        case Kind::Check:
            EXPECT_EQ(clean.result, static_cast<UINT>(ERROR_SUCCESS));
            break;
        case Kind::PlanEntries:
            EXPECT_NE(clean.properties.at("RestoreEntries"), "");
            break;
        case Kind::PlanFolders:
            EXPECT_EQ(clean.properties.at("RemoveMadeFolders"),
                      made_ + "\\Made\\Powerkeep\\|" + made_ + "\\Made\\");
            break;
        default:
            EXPECT_NE(clean.after, clean.before) << path.entry << " changed nothing";
            if (path.twin) {
                Invoke(path.twin, path.kind);
                EXPECT_EQ(Snapshot(), clean.before) << path.twin << " did not undo it";
            }
        }
    }

    static constexpr const char* kTag = kHandTag;
    static constexpr const char* kPairs = kPackagePairs;
    pktest::ScratchDir packageDir_{L"package"};
    pktest::ScratchDir tempDir_{L"temp"};
    std::string temp_, made_;
    Owned<HMODULE, FreeLibrary> action_;
    HMODULE menuglot_ = nullptr;
    MsiHandle package_;
    State restoreDone_;
    wchar_t savedTmp_[MAX_PATH] = L"";
    bool hadTmp_ = false;
};

TEST_F(faultMatrix, CheckInstallDir) { RunMatrix({"CheckInstallDir", Kind::Check, nullptr}); }
TEST_F(faultMatrix, PlanEntries) { RunMatrix({"PlanEntries", Kind::PlanEntries, nullptr}); }
TEST_F(faultMatrix, PlanFolders) { RunMatrix({"PlanFolders", Kind::PlanFolders, nullptr}); }
TEST_F(faultMatrix, TranslateEntries) {
    RunMatrix({"TranslateEntries", Kind::Step, "UndoTranslateEntries"});
}
TEST_F(faultMatrix, UndoTranslateEntries) {
    RunMatrix({"UndoTranslateEntries", Kind::Last, nullptr});
}
TEST_F(faultMatrix, RestoreEntries) { RunMatrix({"RestoreEntries", Kind::Step, "UndoRestoreEntries"}); }
TEST_F(faultMatrix, UndoRestoreEntries) { RunMatrix({"UndoRestoreEntries", Kind::Last, nullptr}); }
TEST_F(faultMatrix, CommitRestoreEntries) { RunMatrix({"CommitRestoreEntries", Kind::Last, nullptr}); }
TEST_F(faultMatrix, RemoveMadeFolders) { RunMatrix({"RemoveMadeFolders", Kind::Last, nullptr}); }
TEST_F(faultMatrix, TranslateStartMenu) {
    RunMatrix({"TranslateStartMenu", Kind::Export, "RestoreStartMenu"});
}
TEST_F(faultMatrix, RestoreStartMenu) {
    RunMatrix({"RestoreStartMenu", Kind::Export, "TranslateStartMenu"});
}

}  // namespace
