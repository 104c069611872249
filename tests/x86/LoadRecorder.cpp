/*
 * Registers a callback with ntdll for the recorder's lifetime; each load is stored with its file's
 * bytes, and loads and unloads are passed on to the owner's functions.
 */
#include "LoadRecorder.h"

#include "TestFiles.h"

struct LoadRecorder::Name {  // UNICODE_STRING
    USHORT length, maximum;
    PWSTR text;
};
struct LoadRecorder::Data {  // LDR_DLL_LOADED_NOTIFICATION_DATA
    ULONG flags;
    const Name* fullName;
    const Name* baseName;
    void* base;
    ULONG size;
};

LoadRecorder::LoadRecorder(Notify onLoad, Notify onUnload)
    : onLoad_(std::move(onLoad)), onUnload_(std::move(onUnload)) {
    auto reg = reinterpret_cast<LONG(NTAPI*)(ULONG, void*, void*, void**)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                               "LdrRegisterDllNotification")));
    // cookie_ stays null if ntdll lacks the export, which Active() reports and the destructor
    // checks.
    if (reg) reg(0, reinterpret_cast<void*>(&Notified), this, &cookie_);
}

LoadRecorder::~LoadRecorder() {
    auto unreg = reinterpret_cast<LONG(NTAPI*)(void*)>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrUnregisterDllNotification")));
    if (cookie_ && unreg) unreg(cookie_);
}

void CALLBACK LoadRecorder::Notified(ULONG reason, const Data* data, void* context) {
    if (!data || !data->fullName) return;
    auto* self = static_cast<LoadRecorder*>(context);
    // length counts bytes, not characters: 10 bytes give the 5 characters of "a.dll".
    std::wstring path(data->fullName->text, data->fullName->length / sizeof(wchar_t));
    HMODULE module = static_cast<HMODULE>(data->base);
    if (reason == 1) {  // loaded
        // Read now, before onLoad_ can change the file or the loading code delete it.
        self->loads.push_back({path, pktest::ReadBytesFile(path)});
        if (self->onLoad_) self->onLoad_(path, module);
    } else if (reason == 2 && self->onUnload_) {  // unloaded
        self->onUnload_(path, module);
    }
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& tail) {
    // The size test keeps the offset from wrapping below zero; for "C:\Menuglot.dll" and
    // "\Menuglot.dll" it is 15 - 13 = 2.
    return text.size() >= tail.size() &&
           CompareStringOrdinal(text.c_str() + text.size() - tail.size(), -1, tail.c_str(), -1,
                                TRUE) == CSTR_EQUAL;
}
