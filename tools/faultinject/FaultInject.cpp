/*
 * Makes chosen calls of a module fail on demand and records the calls it sees. FaultHookModule
 * replaces import slots with hooks generated from FAULT_FUNCTIONS. A hook asks FaultFails, which
 * counts the call, compares it with the arms set by FaultArm or FaultArmPlan and records it; the
 * hook then returns the table's failure value or calls the real function. Counts, arms, records
 * and the path pool share one lock that is not recursive, so code holding it must not call a
 * function that takes it.
 */
#include "FaultInject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The path or name a call was handed: none, one or two, wide or ANSI.
struct PathArg {
    const void* first = nullptr;
    const void* second = nullptr;
    bool wide = true;
};

// The table's path column is a parenthesised argument list pasted after the name FaultPathOf, so
// the number and type of its arguments choose the overload.
PathArg FaultPathOf() { return {}; }
PathArg FaultPathOf(LPCWSTR a) { return {a, nullptr, true}; }
PathArg FaultPathOf(LPCSTR a) { return {a, nullptr, false}; }
PathArg FaultPathOf(LPCWSTR a, LPCWSTR b) { return {a, b, true}; }
PathArg FaultPathOf(LPCSTR a, LPCSTR b) { return {a, b, false}; }

// GetPrivateProfileString's failure: the default copied, as for a missing file.
template <typename Char>
DWORD FaultProfileDefault(const Char* def, Char* buffer, DWORD size) {
    // The result is cut to fit and always terminated: "abcdef" with size 4 leaves "abc" and
    // returns 3. A null default gives an empty string.
    if (!buffer || size == 0) return 0;
    DWORD n = 0;
    for (; def && def[n] && n + 1 < size; ++n) buffer[n] = def[n];
    buffer[n] = 0;
    return n;
}

}  // namespace

#include "FaultTable.h"

namespace {

// The ids, kNames and kHooks are expanded from the same table in the same order, so one id indexes
// them all, as well as g_real and g_counts.
enum FunctionId {
#define FAULT_ID(conv, ret, name, params, args, fail, sets, path) kId_##name,
    FAULT_FUNCTIONS(FAULT_ID)
#undef FAULT_ID
    kFunctionCount
};

const char* const kNames[] = {
#define FAULT_NAME(conv, ret, name, params, args, fail, sets, path) #name,
    FAULT_FUNCTIONS(FAULT_NAME)
#undef FAULT_NAME
};

// The function each hooked slot held first.
void* g_real[kFunctionCount];

// Fails the calls of one function from number first on, counted from 1. With first 3 and times 2,
// calls 3 and 4 fail and call 5 goes through.
struct Arm {
    int id;
    unsigned first;
    unsigned times;  // 0: without end
    DWORD error;
};

SRWLOCK g_lock = SRWLOCK_INIT;
unsigned g_counts[kFunctionCount];
Arm g_arms[FaultMaxArms];
int g_armCount;
FaultCall g_calls[FaultMaxCalls];
size_t g_callCount;
// Calls counted but not recorded because g_calls was full.
size_t g_lost;
// Copies of the recorded paths.
wchar_t g_pathPool[1 << 19];
size_t g_pathUsed;
HANDLE g_log = INVALID_HANDLE_VALUE;

// Holds the lock for its scope.
struct Locked {
    Locked() { AcquireSRWLockExclusive(&g_lock); }
    ~Locked() { ReleaseSRWLockExclusive(&g_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Copies a path into the pool; "" when it does not fit.
const wchar_t* KeepPath(const PathArg& path) {
    static const wchar_t kNone[] = L"";
    if (!path.first) return kNone;
    // The text is built at the free end of the pool and claimed only when g_pathUsed moves, so a
    // dropped path costs no room.
    wchar_t* out = g_pathPool + g_pathUsed;
    size_t room = sizeof(g_pathPool) / sizeof(g_pathPool[0]) - g_pathUsed;
    size_t n = 0;
    auto put = [&](const void* text) {
        if (IS_INTRESOURCE(text)) {  // GetProcAddress by ordinal, FindResource by number
            wchar_t number[16];
            std::swprintf(number, 16, L"#%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(text)));
            for (const wchar_t* c = number; *c && n + 1 < room; ++c) out[n++] = *c;
            return;
        }
        if (path.wide) {
            for (const wchar_t* c = static_cast<const wchar_t*>(text); *c && n + 1 < room; ++c) out[n++] = *c;
        } else {
            const char* a = static_cast<const char*>(text);
            // An ANSI text gives no more wide characters than it has bytes, so its byte length is
            // enough to check the room.
            int len = static_cast<int>(std::strlen(a));
            if (len > 0 && static_cast<size_t>(len) + n + 1 < room)
                n += MultiByteToWideChar(CP_ACP, 0, a, len, out + n, static_cast<int>(room - n - 1));
        }
    };
    put(path.first);
    if (path.second) {
        for (const wchar_t* c = L" -> "; *c && n + 1 < room; ++c) out[n++] = *c;
        put(path.second);
    }
    // A copy that reached the last free place may have been cut, so it is dropped rather than
    // recorded in part.
    if (n + 1 >= room) return kNone;
    out[n] = 0;
    g_pathUsed += n + 1;
    return out;
}

void WriteLogLine(const FaultCall& call) {
    if (g_log == INVALID_HANDLE_VALUE || !g_log) return;
    char line[2048];
    int n = std::snprintf(line, sizeof(line), "%s\t%u\t%d\t", call.function, call.occurrence, call.failed ? 1 : 0);
    // Leaves space for the line end. The length returned below includes the terminator, so "ab"
    // gives 3 and adds 2, and CR LF then overwrites the terminator. A path too long for the line
    // leaves its column empty.
    int room = static_cast<int>(sizeof(line)) - n - 3;
    int len = WideCharToMultiByte(CP_UTF8, 0, call.path, -1, line + n, room, nullptr, nullptr);
    n += len > 0 ? len - 1 : 0;
    line[n++] = '\r';
    line[n++] = '\n';
    DWORD written;
    WriteFile(g_log, line, static_cast<DWORD>(n), &written, nullptr);
}

// Counts and records the call; true, with its error, when it is to fail.
bool FaultFails(int id, DWORD* error, const PathArg& path) {
    // Recording and logging can change the last error. It is put back so that the program sees
    // only what the real function or the planned failure sets.
    DWORD saved = GetLastError();
    AcquireSRWLockExclusive(&g_lock);
    unsigned occurrence = ++g_counts[id];
    bool fail = false;
    for (int i = 0; i < g_armCount && !fail; ++i) {
        const Arm& arm = g_arms[i];
        // The first arm that matches decides the error. The subtraction cannot wrap, because
        // occurrence >= arm.first is tested before it.
        if (arm.id == id && occurrence >= arm.first && (arm.times == 0 || occurrence - arm.first < arm.times)) {
            fail = true;
            *error = arm.error;
        }
    }
    FaultCall call = {kNames[id], occurrence, fail, KeepPath(path)};
    if (g_callCount < FaultMaxCalls)
        g_calls[g_callCount++] = call;
    else
        ++g_lost;
    // Written under the lock, so the log's lines keep the order of the counts.
    WriteLogLine(call);
    ReleaseSRWLockExclusive(&g_lock);
    SetLastError(saved);
    return fail;
}

// The lock is already released when the real function runs, so that function may itself lead to
// another hook. fail is pasted in as an expression and can use the parameters.
#define FAULT_HOOK(conv, ret, name, params, args, fail, sets, path)            \
    ret conv Hook_##name params {                                              \
        DWORD error = 0;                                                       \
        if (FaultFails(kId_##name, &error, FaultPathOf path)) {                \
            if (sets) SetLastError(error);                                     \
            return fail;                                                       \
        }                                                                      \
        return reinterpret_cast<decltype(&::name)>(g_real[kId_##name]) args;   \
    }
FAULT_FUNCTIONS(FAULT_HOOK)
#undef FAULT_HOOK

void* const kHooks[] = {
#define FAULT_HOOK_ADDRESS(conv, ret, name, params, args, fail, sets, path) reinterpret_cast<void*>(Hook_##name),
    FAULT_FUNCTIONS(FAULT_HOOK_ADDRESS)
#undef FAULT_HOOK_ADDRESS
};

int IdOf(const char* function) {
    for (int id = 0; id < kFunctionCount; ++id)
        if (std::strcmp(kNames[id], function) == 0) return id;
    return -1;
}

// Each import slot rewritten, for FaultUnhookModule.
struct Patched {
    // original is what this very slot held, which may differ from the shared g_real entry when
    // another module was hooked first.
    HMODULE module;
    void** slot;
    void* original;
};
Patched g_patched[1024];
int g_patchedCount;

bool WriteSlot(void** slot, void* value) {
    DWORD old;
    // Import slots may lie in read-only pages, so the protection is lifted for the write and then
    // restored. On failure the slot is unchanged.
    if (!VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &old)) return false;
    *slot = value;
    VirtualProtect(slot, sizeof(*slot), old, &old);
    return true;
}

}  // namespace

int FaultHookModule(HMODULE module) {
    HMODULE own = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&FaultHookModule), &own);
    // The hooks' own calls go through this module's imports.
    if (!module || module == own) return 0;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import table has nothing to hook.
    if (!dir.VirtualAddress) return 0;
    int hooked = 0;
    Locked held;
    for (auto desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
        if (!desc->OriginalFirstThunk) continue;  // no names to go by
        auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto slots = reinterpret_cast<void**>(base + desc->FirstThunk);
        // The two arrays run in parallel: the loader has overwritten slots with addresses, so the
        // name for slots[i] must come from names[i].
        for (int i = 0; names[i].u1.AddressOfData; ++i) {
            if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) continue;
            auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
            int id = IdOf(reinterpret_cast<const char*>(byName->Name));
            if (id < 0) continue;
            // Already hooked, so it is counted but not recorded again; otherwise the hook would be
            // saved as the original and unhooking would restore it.
            if (slots[i] == kHooks[id]) {
                ++hooked;
                continue;
            }
            // A slot that cannot be recorded is left alone, since it could not be restored later.
            if (g_patchedCount == sizeof(g_patched) / sizeof(g_patched[0])) continue;
            // Must be set before the slot is written, because another thread may enter the hook at
            // once.
            if (!g_real[id]) g_real[id] = slots[i];
            void* original = slots[i];
            if (!WriteSlot(&slots[i], kHooks[id])) continue;
            g_patched[g_patchedCount++] = {module, &slots[i], original};
            ++hooked;
        }
    }
    return hooked;
}

// Restores the module's slots and closes the gaps in the list. The module must still be loaded.
// g_real is kept, so hooks in other modules still reach their functions.
void FaultUnhookModule(HMODULE module) {
    Locked held;
    int kept = 0;
    for (int i = 0; i < g_patchedCount; ++i) {
        if (g_patched[i].module == module)
            WriteSlot(g_patched[i].slot, g_patched[i].original);
        else
            g_patched[kept++] = g_patched[i];
    }
    g_patchedCount = kept;
}

bool FaultKnows(const char* function) { return IdOf(function) >= 0; }

// occurrence counts from the last FaultReset, not from the arming: after three calls, arming
// number 1 once fails nothing. False means an unknown name or a full arm table.
bool FaultArm(const char* function, unsigned occurrence, DWORD error, unsigned times) {
    int id = IdOf(function);
    if (id < 0) return false;
    Locked held;
    bool armed = g_armCount < FaultMaxArms;
    if (armed) g_arms[g_armCount++] = {id, occurrence, times, error};
    return armed;
}

size_t FaultCallCount() {
    Locked held;
    return g_callCount;
}

FaultCall FaultCallAt(size_t index) {
    Locked held;
    return index < g_callCount ? g_calls[index] : FaultCall{"", 0, false, L""};
}

size_t FaultCallsLost() {
    Locked held;
    return g_lost;
}

// Null and INVALID_HANDLE_VALUE both turn logging off. The previous handle is not closed here.
void FaultLogTo(HANDLE file) {
    Locked held;
    g_log = file ? file : INVALID_HANDLE_VALUE;
}

// Hooks and the log stay in place. The pool is reused from its start, so paths in FaultCall values
// taken earlier may be overwritten by later calls.
void FaultReset() {
    Locked held;
    std::memset(g_counts, 0, sizeof(g_counts));
    g_armCount = 0;
    g_callCount = 0;
    g_lost = 0;
    g_pathUsed = 0;
}

// Entries read name:occurrence:error with an optional :times, separated by semicolons or commas.
// "A:2:5;B:1:87:0" fails the second A with error 5 and every B with 87, if the table knows both.
// An empty or null plan succeeds. When an entry is refused, those before it stay armed.
bool FaultArmPlan(const char* plan) {
    const char* p = plan;
    while (p && *p) {
        while (*p == ';' || *p == ',' || *p == ' ') ++p;
        if (!*p) break;
        char name[96];
        size_t n = 0;
        while (*p && *p != ':' && n + 1 < sizeof(name)) name[n++] = *p++;
        name[n] = 0;
        // Also refuses a name longer than the 95 characters that fit in the buffer.
        if (*p != ':') return false;
        char* end;
        unsigned long occurrence = std::strtoul(p + 1, &end, 10);
        if (*end != ':') return false;
        unsigned long error = std::strtoul(end + 1, &end, 10);
        unsigned long times = 1;
        if (*end == ':') times = std::strtoul(end + 1, &end, 10);
        if (*end && *end != ';' && *end != ',') return false;
        if (!FaultArm(name, static_cast<unsigned>(occurrence), static_cast<DWORD>(error), static_cast<unsigned>(times)))
            return false;
        // end is at a separator or at the end of the plan; the next round skips the separator.
        p = end;
    }
    return true;
}
