// What the program tells through events, as the end-to-end start-up tests
// expect it, and the driver faults those tests install.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedLang.h"
#include "SimDriverInstall.h"
#include "WineEvents.h"

namespace pktest {

enum class Driver {
    kWorking,
    kNone,             // no driver package
    kNoFile,           // the library named is not there
    kNoEntryPoint,     // SetPowerkeepControl missing
    kVersionFails,     // GetVersionInfo fails
    kVersionOld,       // interface version 0x310
    kVersionUnwritten, // GetVersionInfo succeeds without a version
    kInfoFails,        // GetPowerkeepInfo fails
    kControlFails,     // GetPowerkeepControl fails (a change or a read)
    kSetFails,         // SetPowerkeepControl refuses the change
    kUnknownMode,      // the control word holds no mode code (0x303)
    kDamaged,          // the library is cut short: not an image that loads
    kRefusesLoad,      // its initialization fails (and it logs the error mode it met)
};

inline std::unique_ptr<SimDriverInstall> InstallDriver(Driver driver, DWORD info) {
    if (driver == Driver::kNone) return nullptr;
    std::unique_ptr<SimDriverInstall> drv(new SimDriverInstall(
        driver == Driver::kNoEntryPoint ? L"simdriver_no_SetPowerkeepControl.dll" : L"simdriver.dll"));
    drv->Set(L"Info", info);
    switch (driver) {
    case Driver::kNoFile: drv->Registry().SetString(L"DllName", L"absent.dll"); break;
    case Driver::kVersionFails: drv->Set(L"Fail", L"GetVersionInfo"); break;
    case Driver::kVersionOld: drv->Set(L"Version", L"0x310"); break;
    case Driver::kVersionUnwritten: drv->Set(L"SkipVersionWrite", L"1"); break;
    case Driver::kInfoFails: drv->Set(L"Fail", L"GetPowerkeepInfo"); break;
    case Driver::kControlFails: drv->Set(L"Fail", L"GetPowerkeepControl"); break;
    case Driver::kSetFails: drv->Set(L"Fail", L"SetPowerkeepControl"); break;
    case Driver::kUnknownMode: drv->Set(L"Control", 0x303); break;
    case Driver::kRefusesLoad: drv->Set(L"RefuseLoad", L"1"); break;
    case Driver::kDamaged: {
        // The first 1 KB: the headers, without the sections they describe.
        HANDLE h = CreateFileW(drv->DllPath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER cut = {};
        cut.QuadPart = 1024;
        EXPECT_TRUE(SetFilePointerEx(h, cut, nullptr, FILE_BEGIN) && SetEndOfFile(h));
        CloseHandle(h);
        break;
    }
    default: break;
    }
    return drv;
}

// One event. A catalogue message: its level ("err" for an error event,
// "trace" for information), key and detail (a third string), if any. A
// change of the setting (how set): information, key naming the new choice's
// radio text.
struct Told {
    const char* level;
    const wchar_t* key;
    const wchar_t* detail = nullptr;
    const wchar_t* how = nullptr;
    int mode = 0;
};

inline Told Changed(const wchar_t* choiceKey, int mode, const wchar_t* how) {
    return {"trace", choiceKey, nullptr, how, mode};
}

// The name a choice's radio text gives it, as a person reads it on the
// dialog: its first line, without the "(&X)" that Chinese, Japanese and
// Korean texts write after it, and without the access-key marker ("&&"
// shows one '&').
inline std::wstring ChoiceNameOf(const std::wstring& text) {
    std::wstring line = text.substr(0, text.find_first_of(L"\r\n"));
    size_t n = line.size();
    if (n >= 4 && line[n - 4] == L'(' && line[n - 3] == L'&' && line[n - 1] == L')') {
        line.resize(n - 4);
        while (!line.empty() && line.back() == L' ') line.pop_back();
    }
    std::wstring name;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'&' && i + 1 < line.size()) ++i;
        name += line[i];
    }
    return name;
}

// Checks the strings Wine printed against the events told, with the texts
// of catalogue: a message's text, key and detail; a change's message (the
// confirmation, then the choice's name on a line of its own), the choice's
// key, the mode's number and how.
inline void ExpectEvents(const std::vector<EventString>& strings, const std::vector<Told>& told,
                         const std::wstring& catalogue) {
    std::vector<std::pair<const char*, std::wstring>> expected;
    for (const Told& t : told) {
        std::wstring text = pkcat::ExpandLineBreaks(pkcat::ReadW(catalogue, L"MAIN", t.key));
        EXPECT_FALSE(text.empty()) << testing::PrintToString(std::wstring(t.key));
        if (t.how) {
            std::wstring done = pkcat::ReadW(catalogue, L"MAIN", L"STR_MSG_FINISH_CHANGESETTING");
            expected.push_back({t.level, done + L"\r\n" + ChoiceNameOf(text)});
            expected.push_back({t.level, t.key});
            expected.push_back({t.level, std::to_wstring(t.mode)});
            expected.push_back({t.level, t.how});
        } else {
            expected.push_back({t.level, text});
            expected.push_back({t.level, t.key});
            if (t.detail) expected.push_back({t.level, t.detail});
        }
    }
    ASSERT_EQ(strings.size(), expected.size()) << "event strings told";
    for (size_t i = 0; i < expected.size(); ++i) {
        const EventString& s = strings[i];
        SCOPED_TRACE("event string " + std::to_string(i) + ": " + testing::PrintToString(expected[i].second));
        EXPECT_EQ(s.level, expected[i].first);
        if (s.cut) {
            // Wine prints only the start of a long text.
            EXPECT_GE(s.text.size(), 10u);
            EXPECT_EQ(expected[i].second.substr(0, s.text.size()), s.text);
        } else {
            EXPECT_EQ(s.text, expected[i].second);
        }
    }
}

// One setting of this process's environment, which the programs it starts
// inherit, restored afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const wchar_t* value) : name_(name) {
        wchar_t old[512];
        DWORD n = GetEnvironmentVariableW(name, old, ARRAYSIZE(old));
        had_ = n > 0 && n < ARRAYSIZE(old);
        if (had_) old_ = old;
        SetEnvironmentVariableW(name, value);
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name_;
    bool had_ = false;
    std::wstring old_;
};

}  // namespace pktest
