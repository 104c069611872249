// Every shipped binary seeds its stack guard in a constructor of its own
// (cmake/StackGuard.cpp) before libssp's set-up would ask a cryptographic
// provider for one. Loading a shipped DLL into this process, which does not
// link libssp, therefore loads no provider; a probe built the same way holds
// a guard that is not zero and new on each load; and a seeding that fails
// half-way leaves libssp nothing of it to keep.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef PK_PROGRAM_TOO
#include "ProgramRun.h"
#include "SimDriverInstall.h"
#endif

namespace {

struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

const char* const kProviders[] = {"rsaenh.dll", "crypt32.dll", "bcrypt.dll"};

bool IsProvider(const std::string& name) {
    for (const char* provider : kProviders)
        if (lstrcmpiA(name.c_str(), provider) == 0) return true;
    return false;
}

// The names of the DLLs the loader loads while it exists, told by the
// loader's own notification: libssp's set-up releases its provider again, so
// a provider loaded for it is gone from the module list right after.
class LoadedDlls {
public:
    LoadedDlls() {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        auto reg = reinterpret_cast<Register>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrRegisterDllNotification")));
        unregister_ = reinterpret_cast<Unregister>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnregisterDllNotification")));
        if (reg && unregister_) reg(0, &LoadedDlls::Notified, this, &cookie_);
    }
    ~LoadedDlls() {
        if (cookie_) unregister_(cookie_);
    }
    LoadedDlls(const LoadedDlls&) = delete;
    LoadedDlls& operator=(const LoadedDlls&) = delete;

    bool Listening() const { return cookie_ != nullptr; }
    bool Saw(const std::string& name) const {
        for (const std::string& loaded : names_)
            if (lstrcmpiA(loaded.c_str(), name.c_str()) == 0) return true;
        return false;
    }
    std::string Providers() const {
        std::string providers;
        for (const std::string& loaded : names_)
            if (IsProvider(loaded)) providers += " " + loaded;
        return providers;
    }

private:
    struct Notification {
        ULONG flags;
        const UNICODE_STRING* fullName;
        const UNICODE_STRING* baseName;
        void* base;
        ULONG size;
    };
    using Callback = void(CALLBACK*)(ULONG, const Notification*, void*);
    using Register = LONG(NTAPI*)(ULONG, Callback, void*, void**);
    using Unregister = LONG(NTAPI*)(void*);

    static void CALLBACK Notified(ULONG reason, const Notification* data, void* self) {
        const ULONG kLoaded = 1;
        if (reason != kLoaded || !data->baseName) return;
        std::string name;
        for (USHORT i = 0; i < data->baseName->Length / sizeof(wchar_t); ++i)
            name += static_cast<char>(data->baseName->Buffer[i]);
        static_cast<LoadedDlls*>(self)->names_.push_back(name);
    }

    Unregister unregister_ = nullptr;
    void* cookie_ = nullptr;
    std::vector<std::string> names_;
};

// The guard the probe at path holds after its start-up, loaded afresh.
std::uintptr_t ProbeGuard(const wchar_t* path) {
    Library probe(LoadLibraryW(path));
    EXPECT_TRUE(probe) << "cannot load the probe, error " << GetLastError();
    if (!probe) return 0;
    auto value = reinterpret_cast<void* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(probe.get(), "StackGuardValue")));
    EXPECT_NE(value, nullptr);
    return value ? reinterpret_cast<std::uintptr_t>(value()) : 0;
}

struct ShippedDll {
    const char* name;
    const wchar_t* path;
    const wchar_t* importsFirst;  // a heavy import loaded before, so that only the DLL's own start-up counts
};

const ShippedDll kShipped[] = {
    {"Menuglot", PK_MENUGLOT_UNDER_TEST_W, nullptr},
    {"PowerkeepSetupAction", PK_SETUP_ACTION_UNDER_TEST_W, L"msi.dll"},
};

void PrintTo(const ShippedDll& dll, std::ostream* out) { *out << dll.name; }

class stackGuardShipped : public ::testing::TestWithParam<ShippedDll> {};

TEST_P(stackGuardShipped, LoadsNoCryptoProvider) {
    const ShippedDll& dll = GetParam();
    Library imports(dll.importsFirst ? LoadLibraryW(dll.importsFirst) : nullptr);
    if (dll.importsFirst) {
        ASSERT_TRUE(imports) << "cannot load its import first";
    }
    LoadedDlls loads;
    ASSERT_TRUE(loads.Listening()) << "the loader's notification is not there";
    Library shipped(LoadLibraryW(dll.path));
    ASSERT_TRUE(shipped) << "cannot load it, error " << GetLastError();
    ASSERT_TRUE(loads.Saw(std::string(dll.name) + ".dll")) << "the notification missed the DLL itself";
    EXPECT_EQ(loads.Providers(), "")
        << "its start-up loaded a cryptographic provider: libssp seeded the guard, not its own constructor first";
}

INSTANTIATE_TEST_SUITE_P(Shipped, stackGuardShipped, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<ShippedDll>& info) { return info.param.name; });

TEST(stackGuard, ProbeSeedsANewGuardOnEachLoadWithoutAProvider) {
    LoadedDlls loads;
    ASSERT_TRUE(loads.Listening()) << "the loader's notification is not there";
    const std::uintptr_t first = ProbeGuard(PK_GUARD_PROBE_W);
    const std::uintptr_t second = ProbeGuard(PK_GUARD_PROBE_W);
    ASSERT_TRUE(loads.Saw("guard_probe.dll")) << "the notification missed the probe";
    EXPECT_NE(first, 0u) << "the guard is zero: no constructor ran";
    EXPECT_NE(first, second) << "the guard was not seeded anew on the second load";
    EXPECT_EQ(loads.Providers(), "") << "libssp seeded the guard before, or instead of, the probe's constructor";
}

TEST(stackGuard, HalfWrittenSeedIsNotKept) {
    std::uintptr_t halfWritten = 0;
    std::memset(&halfWritten, 0x5a, sizeof halfWritten / 2);
    const std::uintptr_t guard = ProbeGuard(PK_GUARD_PROBE_FAILING_W);
    EXPECT_NE(guard, halfWritten) << "the guard kept what the failed random source wrote";
    EXPECT_NE(guard, 0u) << "libssp did not seed the guard after the failure";
}

#ifdef PK_PROGRAM_TOO
// The names of the DLLs a program loads from its start to its end, seen as
// its debugger sees them; nothing when it does not end within 20 s.
std::vector<std::string> DllsLoadedBy(const std::wstring& exe, const std::wstring& tail, const std::wstring& dir) {
    std::wstring commandLine = L"\"" + exe + L"\" " + tail;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<std::string> names;
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                        nullptr, dir.c_str(), &startup, &process)) {
        ADD_FAILURE() << "cannot start the program, error " << GetLastError();
        return names;
    }
    const DWORD start = GetTickCount();
    for (bool ended = false; !ended;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, 1000)) {
            if (GetTickCount() - start > 20000) {
                ADD_FAILURE() << "the program did not end within 20 s";
                TerminateProcess(process.hProcess, 1);
                names.clear();
            }
            continue;
        }
        if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) {
            wchar_t path[MAX_PATH];
            DWORD n = GetFinalPathNameByHandleW(event.u.LoadDll.hFile, path, MAX_PATH, 0);
            if (n > 0 && n < MAX_PATH) {
                std::wstring wide(path, n);
                std::string name;
                for (wchar_t c : wide.substr(wide.find_last_of(L"\\/") + 1)) name += static_cast<char>(c);
                names.push_back(name);
            }
            CloseHandle(event.u.LoadDll.hFile);
        } else if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
            CloseHandle(event.u.CreateProcessInfo.hFile);
        } else if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
            ended = true;
        }
        const bool breakpoint = event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                                event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId,
                           event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT || breakpoint ? DBG_CONTINUE
                                                                                          : DBG_EXCEPTION_NOT_HANDLED);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return names;
}

// The program's own start, through a silent switch to its end, loads no
// provider either.
TEST(stackGuard, ProgramLoadsNoCryptoProvider) {
    pktest::SimDriverInstall driver;
    pktest::InstalledProgram prog;
    const std::vector<std::string> loaded = DllsLoadedBy(prog.ExePath(), L"/e", prog.Dir());
    std::string all, providers;
    for (const std::string& name : loaded) {
        all += " " + name;
        if (IsProvider(name)) providers += " " + name;
    }
    ASSERT_NE(all.find("user32.dll"), std::string::npos) << "the debugger saw no DLL load:" << all;
    EXPECT_EQ(providers, "") << "the program loaded a cryptographic provider: libssp seeded its guard";
}
#endif

}  // namespace
