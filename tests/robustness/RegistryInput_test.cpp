// Registry values of every type and shape where the program reads them: the
// driver package's "InstPath" and "DllName", and the installer's "Version".
// String types give their text up to the first null; every other type counts
// as missing; nothing is written past the 260-character fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNVD07C1.h"
#include "InputFiles.h"
#include "SimDriverInstall.h"
#include "TestRegistry.h"
#include "VersionBox.h"

namespace {

enum class Shape { kTerminated, kNoTerminator, kOddByteCount, kInnerNull, kSizeZero, kHuge };

struct Stored {
    std::string name;
    DWORD type;
    Shape shape;
};

void PrintTo(const Stored& s, std::ostream* os) { *os << s.name; }

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::string Bytes(const std::wstring& chars) {
    return std::string(reinterpret_cast<const char*>(chars.data()), chars.size() * sizeof(wchar_t));
}

// The bytes a value of this shape holds for a text.
std::string Data(const Stored& s, const std::wstring& text) {
    const std::wstring end = s.type == REG_MULTI_SZ ? std::wstring(2, L'\0') : std::wstring(1, L'\0');
    switch (s.shape) {
    case Shape::kTerminated: return Bytes(text + end);
    case Shape::kNoTerminator: return Bytes(text);
    case Shape::kOddByteCount: return Bytes(text) + "Z";
    case Shape::kInnerNull: return Bytes(text + L'\0' + L"junk" + end);
    case Shape::kSizeZero: return "";
    case Shape::kHuge: return Bytes(robust::Digits(100000) + end);
    }
    return "";
}

// What a string reader makes of it: the text up to the first null, or
// nothing for another type.
std::wstring Read(const Stored& s, const std::wstring& text) {
    if (!IsStringType(s.type)) return L"";
    if (s.shape == Shape::kSizeZero) return L"";
    if (s.shape == Shape::kHuge) return robust::Digits(100000);
    return text;
}

std::vector<Stored> StoredValues() {
    struct Type { const char* name; DWORD type; };
    const Type strings[] = {{"REG_SZ", REG_SZ}, {"REG_EXPAND_SZ", REG_EXPAND_SZ}, {"REG_MULTI_SZ", REG_MULTI_SZ}};
    const Type others[] = {
        {"REG_NONE", REG_NONE}, {"REG_BINARY", REG_BINARY}, {"REG_DWORD", REG_DWORD},
        {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN}, {"REG_LINK", REG_LINK},
        {"REG_RESOURCE_LIST", REG_RESOURCE_LIST}, {"REG_FULL_RESOURCE_DESCRIPTOR", REG_FULL_RESOURCE_DESCRIPTOR},
        {"REG_RESOURCE_REQUIREMENTS_LIST", REG_RESOURCE_REQUIREMENTS_LIST}, {"REG_QWORD", REG_QWORD},
        {"type 0x1234", 0x1234}};
    struct Form { const char* name; Shape shape; };
    const Form forms[] = {{"terminated", Shape::kTerminated}, {"no terminator", Shape::kNoTerminator},
                          {"odd byte count", Shape::kOddByteCount}, {"inner null", Shape::kInnerNull},
                          {"size 0", Shape::kSizeZero}, {"100,000 characters", Shape::kHuge}};
    std::vector<Stored> out;
    for (const Type& t : strings)
        for (const Form& f : forms) out.push_back({std::string(t.name) + ", " + f.name, t.type, f.shape});
    // Other types hold the bytes of the text, which must not come through.
    for (const Type& t : others) out.push_back({t.name, t.type, Shape::kTerminated});
    return out;
}

void Store(pktest::TestRegKey& key, const wchar_t* name, const Stored& s, const std::wstring& text) {
    std::string data = Data(s, text);
    key.SetRaw(name, s.type, data.data(), static_cast<DWORD>(data.size()));
}

// Shows the path the binding assembled, and whether anything behind the
// path field changed.
class PathProbe : public CNVD07C1 {
public:
    std::wstring Path() const { return m_szPath; }
    bool FieldsBehindUntouched() const {
        return !m_pfnGetVersionInfo && !m_pfnGetPowerkeepInfo && !m_pfnGetPowerkeepControl &&
               !m_pfnSetPowerkeepControl;
    }
};

// The library path for the two values, or "(refused)".
std::wstring DllPath() {
    PathProbe probe;
    BOOL ok = probe.GetDllPath();
    EXPECT_TRUE(probe.FieldsBehindUntouched()) << "written past the path field";
    if (!ok) {
        EXPECT_EQ(probe.Path(), L"");
        return L"(refused)";
    }
    return probe.Path();
}

// The path the binding must assemble: "InstPath" with one backslash, then
// "DllName"; refused when empty or longer than 259 characters.
std::wstring Expected(const std::wstring& inst, const std::wstring& name) {
    std::wstring path = inst;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += name;
    return path.empty() || path.size() > 259 ? L"(refused)" : path;
}

class robustRegistryValue : public testing::TestWithParam<Stored> {
protected:
    pktest::TestRegKey driverKey_{pktest::kDriverKey};
};

TEST_P(robustRegistryValue, InstPath) {
    const Stored& s = GetParam();
    driverKey_.SetString(L"DllName", L"x.dll");
    Store(driverKey_, L"InstPath", s, L"C:\\Drv");
    EXPECT_EQ(DllPath(), Expected(Read(s, L"C:\\Drv"), L"x.dll"));
}

TEST_P(robustRegistryValue, DllName) {
    const Stored& s = GetParam();
    driverKey_.SetString(L"InstPath", L"C:\\Drv");
    Store(driverKey_, L"DllName", s, L"x.dll");
    EXPECT_EQ(DllPath(), Expected(L"C:\\Drv", Read(s, L"x.dll")));
}

// The version box's reader: the text cut to its buffer, never beyond it.
TEST_P(robustRegistryValue, Version) {
    const Stored& s = GetParam();
    pktest::TestRegKey key(kProductKey);
    Store(key, kVersionValue, s, L"1.0.2.7");
    struct {
        WCHAR text[MAX_PATH];
        WCHAR guard[64];
    } out;
    wmemset(out.text, L'?', ARRAYSIZE(out.text));
    wmemset(out.guard, L'#', ARRAYSIZE(out.guard));
    ReadInstalledVersion(out.text, ARRAYSIZE(out.text));
    EXPECT_EQ(std::wstring(out.guard, ARRAYSIZE(out.guard)), std::wstring(ARRAYSIZE(out.guard), L'#'))
        << "written past the version buffer";
    EXPECT_EQ(std::wstring(out.text), Read(s, L"1.0.2.7").substr(0, MAX_PATH - 1));
}

INSTANTIATE_TEST_SUITE_P(Shapes, robustRegistryValue, testing::ValuesIn(StoredValues()));

// A cut never ends on the first half of a surrogate pair.
TEST(robustRegistryVersion, CutBeforeASurrogatePair) {
    pktest::TestRegKey key(kProductKey);
    const std::wstring lead(258, L'v');
    key.SetString(kVersionValue, lead + L"\U0001F50C" + L"tail");
    WCHAR out[MAX_PATH];
    ReadInstalledVersion(out, ARRAYSIZE(out));
    EXPECT_EQ(std::wstring(out), lead);
}

}  // namespace
