// What the program tells through events, as the end-to-end start-up tests
// expect it, and the driver faults those tests install.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LanguageUnderTest.h"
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

// One event. A catalogue message (ID 1): its level ("err" for an error
// event, "trace" for information), key and detail (a third string), if any.
// A setting the driver took (how set): information, key naming the choice's
// radio text, the mode and the mode before; ID 2 when they differ (a
// change), ID 3 when it was in force already.
struct Told {
    const char* level;
    const wchar_t* key;
    const wchar_t* detail = nullptr;
    const wchar_t* how = nullptr;
    int mode = 0;
    int was = 0;
};

inline Told Changed(const wchar_t* choiceKey, int mode, const wchar_t* how, int was) {
    return {"trace", choiceKey, nullptr, how, mode, was};
}

// The name the dialog shows for a choice, as a person reads it: its radio
// text's first line without the access key, in each language the tests run
// under.
inline std::wstring ChoiceName(const std::wstring& folder, const std::wstring& key) {
    struct Name {
        const wchar_t* folder;
        const wchar_t* key;
        const wchar_t* name;
    };
    static const Name kNames[] = {
        {L"English", L"IDC_RADIO_DISABLE", L"Off"},
        {L"English", L"IDC_RADIO_ENABLE", L"On"},
        {L"English", L"IDC_RADIO_ENABLE_ONLY_AC", L"On, only when plugged in"},
        {L"English", L"IDC_RADIO_ENABLE_AC_BATT", L"On, when plugged in or on battery"},
        {L"German", L"IDC_RADIO_DISABLE", L"Aus"},
        {L"German", L"IDC_RADIO_ENABLE", L"Ein"},
        {L"German", L"IDC_RADIO_ENABLE_ONLY_AC", L"Ein, nur bei Netzbetrieb"},
        {L"German", L"IDC_RADIO_ENABLE_AC_BATT", L"Ein, bei Netz- oder Akkubetrieb"},
        {L"Japanese", L"IDC_RADIO_DISABLE", L"\u30AA\u30D5"},
        {L"Japanese", L"IDC_RADIO_ENABLE", L"\u30AA\u30F3"},
        {L"Japanese", L"IDC_RADIO_ENABLE_ONLY_AC", L"\u30AA\u30F3 (AC \u96FB\u6E90\u306E\u3068\u304D\u306E\u307F)"},
        {L"Japanese", L"IDC_RADIO_ENABLE_AC_BATT",
         L"\u30AA\u30F3 (AC \u96FB\u6E90\u307E\u305F\u306F\u30D0\u30C3\u30C6\u30EA\u30FC)"},
    };
    for (const Name& n : kNames)
        if (folder == n.folder && key == n.key) return n.name;
    ADD_FAILURE() << "no expected name of " << testing::PrintToString(key) << " in " << testing::PrintToString(folder);
    return L"";
}

// Checks the strings Wine printed against the events told, with the texts
// of the language's catalogue: a message's text, key and detail; a setting
// taken, its message (the confirmation of a change or of a setting in force,
// then the choice's name on a line of its own), the choice's key, the mode's
// number, the number of the mode before and how. Each string belongs to its
// event's ID.
inline void ExpectEvents(const std::vector<EventString>& strings, const std::vector<Told>& told,
                         const LanguageUnderTest& lang) {
    struct Expected {
        const char* level;
        unsigned long id;
        std::wstring text;
    };
    std::vector<Expected> expected;
    for (const Told& t : told) {
        std::wstring text = pkcat::ExpandLineBreaks(pkcat::ReadW(lang.catalogue, L"MAIN", t.key));
        EXPECT_FALSE(text.empty()) << testing::PrintToString(std::wstring(t.key));
        if (t.how) {
            unsigned long id = t.mode != t.was ? 2 : 3;
            std::wstring done = pkcat::ReadW(lang.catalogue, L"MAIN",
                                             id == 2 ? L"STR_MSG_FINISH_CHANGESETTING" : L"STR_MSG_ALREADY_IN_FORCE");
            EXPECT_FALSE(done.empty());
            expected.push_back({t.level, id, done + L"\r\n" + ChoiceName(lang.folder, t.key)});
            expected.push_back({t.level, id, t.key});
            expected.push_back({t.level, id, std::to_wstring(t.mode)});
            expected.push_back({t.level, id, std::to_wstring(t.was)});
            expected.push_back({t.level, id, t.how});
        } else {
            expected.push_back({t.level, 1, text});
            expected.push_back({t.level, 1, t.key});
            if (t.detail) expected.push_back({t.level, 1, t.detail});
        }
    }
    ASSERT_EQ(strings.size(), expected.size()) << "event strings told";
    for (size_t i = 0; i < expected.size(); ++i) {
        const EventString& s = strings[i];
        SCOPED_TRACE("event string " + std::to_string(i) + ": " + testing::PrintToString(expected[i].text));
        EXPECT_EQ(s.level, expected[i].level);
        EXPECT_EQ(s.id, expected[i].id);
        if (s.cut) {
            // Wine prints only the start of a long text.
            EXPECT_GE(s.text.size(), 10u);
            EXPECT_EQ(expected[i].text.substr(0, s.text.size()), s.text);
        } else {
            EXPECT_EQ(s.text, expected[i].text);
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
