// Every choice of the dialog can be reached from the keyboard in every
// language: in each layout each radio's first line marks exactly one access
// key, no two controls of the layout share a key, and each key is a letter
// the language's keyboard types with one key (Latin letters for Chinese,
// Japanese and Korean, which add "(&X)" after the name).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "AccessKeys.h"
#include "LayoutControls.h"
#include "ShippedLang.h"
#include "TestFiles.h"

namespace {

const wchar_t kLatin[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The letters an access key may use, by catalogue folder: those the
// language's keyboard types without a dead key or AltGr.
struct Keyboard {
    const wchar_t* folder;
    std::wstring letters;  // upper case
};

const Keyboard kKeyboards[] = {
    {L"English", kLatin},
    {L"German", std::wstring(kLatin) + L"\u00C4\u00D6\u00DC"},                          // ÄÖÜ
    {L"French", std::wstring(kLatin) + L"\u00C0\u00C7\u00C8\u00C9\u00D9"},              // ÀÇÈÉÙ
    {L"Spanish", std::wstring(kLatin) + L"\u00D1\u00C7"},                               // ÑÇ
    {L"Italian", std::wstring(kLatin) + L"\u00C0\u00C8\u00C9\u00CC\u00D2\u00D9"},       // ÀÈÉÌÒÙ
    {L"PortugueseBR", std::wstring(kLatin) + L"\u00C7"},                                // Ç
    {L"Dutch", kLatin},
    {L"Polish", kLatin},  // the Polish letters need AltGr
    {L"Russian", L"\u0410\u0411\u0412\u0413\u0414\u0415\u0401\u0416\u0417\u0418\u0419\u041A\u041B"
                 L"\u041C\u041D\u041E\u041F\u0420\u0421\u0422\u0423\u0424\u0425\u0426\u0427\u0428"
                 L"\u0429\u042A\u042B\u042C\u042D\u042E\u042F"},  // А to Я and Ё
    {L"Japanese", kLatin},
    {L"ChineseSimplified", kLatin},
    {L"ChineseTraditional", kLatin},
    {L"Korean", kLatin},
};

const Keyboard* KeyboardOf(const std::wstring& folder) {
    for (const Keyboard& k : kKeyboards)
        if (folder == k.folder) return &k;
    return nullptr;
}

wchar_t Upper(wchar_t c) {
    CharUpperBuffW(&c, 1);
    return c;
}

std::string Utf8(const std::wstring& s) {
    std::string out(s.size() * 4 + 1, '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), &out[0],
                                static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n);
    return out;
}

bool IsRadioKey(const std::wstring& key) { return key.compare(0, 9, L"IDC_RADIO") == 0; }

// What is wrong with the access keys of one layout's controls in a
// catalogue, one line per fault; empty when nothing is.
std::vector<std::string> KeyFaults(const std::wstring& catalogue, const pktest::ControlKeys& layout,
                                   const std::wstring& letters) {
    std::vector<std::string> faults;
    std::vector<std::pair<wchar_t, std::wstring>> used;  // key, catalogue key of its control
    for (const auto& control : layout) {
        const std::wstring key = control.second;
        const std::wstring text = pkcat::ExpandLineBreaks(pkcat::ReadW(catalogue, L"MAIN", key));
        const std::string name = Utf8(key);
        const std::vector<pktest::AccessKey> markers = pktest::AccessKeysOf(text);
        if (IsRadioKey(key) && markers.size() != 1) {
            faults.push_back(name + " marks " + std::to_string(markers.size()) +
                             " access keys, not one: " + Utf8(text.substr(0, text.find(L'\r'))));
        } else if (markers.size() > 1) {
            faults.push_back(name + " marks " + std::to_string(markers.size()) + " access keys");
        }
        for (const pktest::AccessKey& m : markers) {
            const wchar_t letter = Upper(m.letter);
            const std::string shown = Utf8(std::wstring(1, letter));
            if (IsRadioKey(key) && text.find(L'\n') < m.at)
                faults.push_back(name + ": access key " + shown + " is not in the first line");
            if (letters.find(letter) == std::wstring::npos)
                faults.push_back(name + ": access key " + shown + " is not a letter of the keyboard");
            for (const auto& u : used)
                if (u.first == letter)
                    faults.push_back(name + ": access key " + shown + " is also " + Utf8(u.second) + "'s");
            used.push_back({letter, key});
        }
    }
    return faults;
}

struct Layout {
    const char* name;
    const pktest::ControlKeys* controls;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

const Layout kLayouts[] = {
    {"Three", &pktest::ThreeChoiceTexts()},
    {"Two", &pktest::TwoChoiceTexts()},
};

class catalogueAccessKeys
    : public testing::TestWithParam<std::tuple<std::wstring, Layout>> {};

TEST_P(catalogueAccessKeys, EveryChoiceHasItsOwnTypeableKey) {
    const std::wstring& folder = std::get<0>(GetParam());
    const Keyboard* keyboard = KeyboardOf(folder);
    ASSERT_TRUE(keyboard) << "no keyboard letters for " << Utf8(folder) << " in kKeyboards";
    EXPECT_EQ(KeyFaults(pkcat::CataloguePath(folder), *std::get<1>(GetParam()).controls,
                        keyboard->letters),
              std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Shipped, catalogueAccessKeys,
                         testing::Combine(testing::ValuesIn(pkcat::Folders()), testing::ValuesIn(kLayouts)),
                         [](const auto& info) {
                             return pkcat::ParamName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The check itself, on small catalogues of the two-choice layout that each
// differ from a sound one in one text.
struct BrokenCatalogue {
    const char* name;
    const wchar_t* key;
    const wchar_t* text;  // as written in the file
    const char* fault;    // empty: none expected
};

const BrokenCatalogue kBroken[] = {
    {"Sound", L"IDC_LBL_DESC", L"Fits A&&B: no key", ""},
    {"ChoiceWithoutKey", L"IDC_RADIO_ENABLE", L"On\\r\\nCharges", "IDC_RADIO_ENABLE marks 0 access keys"},
    {"ChoicesShareAKey", L"IDC_RADIO_ENABLE", L"&On\\r\\nCharges",
     "IDC_RADIO_ENABLE: access key O is also IDC_RADIO_DISABLE's"},
    {"ChoiceSharesChangesKey", L"IDC_RADIO_ENABLE", L"On, &charging\\r\\nCharges",
     "IDC_BUTTON_CHANGE: access key C is also IDC_RADIO_ENABLE's"},
    {"KeysDifferInCaseOnly", L"IDC_RADIO_ENABLE", L"&on\\r\\nCharges",
     "IDC_RADIO_ENABLE: access key O is also IDC_RADIO_DISABLE's"},
    {"LabelSharesAKey", L"IDC_LBL_PORT", L"Port &one", "access key O is also IDC_LBL_PORT's"},
    {"ChoiceWithTwoKeys", L"IDC_RADIO_ENABLE", L"O&n &yes\\r\\nCharges",
     "IDC_RADIO_ENABLE marks 2 access keys"},
    {"KeyInTheSecondLine", L"IDC_RADIO_ENABLE", L"On\\r\\n&Charges while off",
     "IDC_RADIO_ENABLE: access key C is not in the first line"},
    {"KeyTheKeyboardLacks", L"IDC_RADIO_ENABLE", L"\u30AA\u30F3(&\u30AA)\\r\\nCharges",
     "IDC_RADIO_ENABLE: access key \xE3\x82\xAA is not a letter of the keyboard"},
    {"MarkerAtTheEnd", L"IDC_RADIO_ENABLE", L"On&", "IDC_RADIO_ENABLE marks 0 access keys"},
};

void PrintTo(const BrokenCatalogue& c, std::ostream* os) { *os << c.name; }

class catalogueAccessKeyCheck : public testing::TestWithParam<BrokenCatalogue> {};

TEST_P(catalogueAccessKeyCheck, TellsTheFault) {
    const BrokenCatalogue& c = GetParam();
    const wchar_t* const sound[][2] = {
        {L"IDC_LBL_DESC", L"Description"},        {L"IDC_LBL_PORTHEAD", L"*"},
        {L"IDC_LBL_PORT", L"Port"},               {L"IDC_RADIO_DISABLE", L"&Off\\r\\nCharges only while on"},
        {L"IDC_RADIO_ENABLE", L"O&n\\r\\nCharges"}, {L"IDC_BUTTON_CHANGE", L"&Change"},
        {L"IDCANCEL", L"Close"},
    };
    std::wstring file = L"[MAIN]\r\n";
    for (const auto& line : sound)
        file += std::wstring(line[0]) + L"=" + (c.key == std::wstring(line[0]) ? c.text : line[1]) + L"\r\n";
    pktest::ScratchDir dir(L"keys");
    const std::wstring catalogue = dir / L"PWKMSG.ini";
    pktest::WriteUtf16File(catalogue, file);

    const std::vector<std::string> faults = KeyFaults(catalogue, pktest::TwoChoiceTexts(), kLatin);
    if (!*c.fault) {
        EXPECT_EQ(faults, std::vector<std::string>());
        return;
    }
    bool told = false;
    for (const std::string& f : faults) told = told || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(told) << "expected " << c.fault << " in " << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, catalogueAccessKeyCheck, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
