// The modules the loader maps in this process while a recorder lives, each
// with the bytes of its file at that moment (ntdll's DLL notifications).
// onLoad runs at each load, once its imports are bound and before its entry
// point; onUnload before it is unmapped; both under the loader's lock.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class LoadRecorder {
public:
    using Notify = std::function<void(const std::wstring& path, HMODULE module)>;
    struct Load {
        std::wstring path;
        std::string bytes;
    };
    explicit LoadRecorder(Notify onLoad = nullptr, Notify onUnload = nullptr);
    ~LoadRecorder();
    LoadRecorder(const LoadRecorder&) = delete;
    LoadRecorder& operator=(const LoadRecorder&) = delete;
    bool Active() const { return cookie_ != nullptr; }
    std::vector<Load> loads;

private:
    struct Name;
    struct Data;
    static void CALLBACK Notified(ULONG reason, const Data* data, void* context);
    Notify onLoad_, onUnload_;
    void* cookie_ = nullptr;
};

// Whether text ends with tail, compared as the file system compares names.
bool EndsWithNoCase(const std::wstring& text, const std::wstring& tail);
