// A handle closed by its owner on every way out of a test, ASSERT included:
// Owned<MSIHANDLE, MsiCloseHandle>, Owned<HMODULE, FreeLibrary>.
#pragma once

template <typename Handle, auto Close>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle h) : handle_(h) {}
    ~Owned() { Reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const { return handle_; }
    // For functions that hand out a new handle; the old one is closed first.
    Handle* Out() {
        Reset();
        return &handle_;
    }
    void Reset(Handle h = Handle()) {
        if (handle_) Close(handle_);
        handle_ = h;
    }

private:
    Handle handle_ = Handle();
};
