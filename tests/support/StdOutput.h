// The standard output a test gives the program it starts: a pipe or a file
// the test reads afterwards, a file opened for reading only (every write to
// it fails), or none.
#pragma once
#include <windows.h>

#include <string>

#include "TestFiles.h"

namespace pktest {

enum class Out { kPipe, kFile, kReadOnly, kNone };

class Output {
public:
    explicit Output(Out kind) : kind_(kind) {
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        if (kind == Out::kPipe) {
            CreatePipe(&read_, &write_, &inherit, 0);
        } else if (kind != Out::kNone) {
            DWORD access = kind == Out::kFile ? GENERIC_WRITE : GENERIC_READ;
            write_ = CreateFileW(file_.c_str(), access, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
            if (write_ == INVALID_HANDLE_VALUE) write_ = nullptr;
        }
    }
    ~Output() {
        if (read_) CloseHandle(read_);
        if (write_) CloseHandle(write_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool IsReady() const { return kind_ == Out::kNone || write_; }
    const HANDLE* Handle() const { return &write_; }

    // What the program wrote; call once it has ended.
    std::string Take() {
        CloseHandle(write_);
        write_ = nullptr;
        if (kind_ != Out::kPipe) return ReadBytesFile(file_);
        std::string got;
        char buffer[64];
        DWORD n = 0;
        // The program has ended: its end of the pipe is closed too.
        while (read_ && ReadFile(read_, buffer, sizeof(buffer), &n, nullptr) && n) got.append(buffer, n);
        return got;
    }

private:
    Out kind_;
    ScratchDir dir_{L"out"};
    std::wstring file_ = dir_.Path() + L"mode.txt";
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

}  // namespace pktest
