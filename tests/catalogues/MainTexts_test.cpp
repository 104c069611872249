// Every catalogue gives the program a usable text for each key it reads.
#include <gtest/gtest.h>

#include <string>

#include "ShippedLang.h"

namespace {

// What the program does with a text decides what it may hold.
enum Shown {
    kWrapped,     // a multi-line control: line breaks allowed
    kOneLine,     // caption, push button, menu item, label before the icon
    kCopied260,   // copied into a buffer of 260 characters before it is shown
    kEvent,       // written whole as an event's text
};

struct MainKey {
    const wchar_t* key;
    Shown shown;
    size_t maxChars;  // after the line-break escape is expanded
};

const MainKey kMainKeys[] = {
    {L"IDD_MAINDLG", kOneLine, 259},
    {L"IDC_LBL_DESC", kWrapped, 511},
    {L"IDC_LBL_PORTHEAD", kOneLine, 2},  // a static 12 dialog units wide
    {L"IDC_LBL_PORT", kWrapped, 511},
    {L"IDC_BUTTON_CHANGE", kOneLine, 259},
    {L"IDCANCEL", kOneLine, 259},
    {L"IDC_RADIO_DISABLE", kWrapped, 511},
    {L"IDC_RADIO_ENABLE", kWrapped, 511},
    {L"IDC_RADIO_ENABLE_ONLY_AC", kWrapped, 511},
    {L"IDC_RADIO_ENABLE_AC_BATT", kWrapped, 511},
    {L"IDC_LBL_NO_AC_DESC", kWrapped, 511},
    {L"IDM_ABOUT", kOneLine, 259},
    {L"STR_MSG_VERSION", kOneLine, 259 - 1 - 23},  // then a blank and the version "a.b.c.d"
    {L"STR_MSG_TITLE", kOneLine, 259},
    {L"STR_MSG_FINISH_CHANGESETTING", kCopied260, 259},
    {L"STR_MSG_ERR_POWERKEEP", kCopied260, 259},
    {L"STR_MSG_NEED_ADMIN", kCopied260, 259},
    {L"STR_MSG_NOT_SUPPORT_POWERKEEP", kCopied260, 259},
    {L"STR_MSG_ALREADY_RUNNING", kEvent, 511},
    {L"STR_MSG_NEED_USER", kEvent, 511},
    {L"STR_MSG_NO_BATTERY_CHOICE", kEvent, 511},
    {L"STR_MSG_NO_MEMORY", kEvent, 511},
    {L"STR_MSG_BLOCKED", kEvent, 511},
    {L"STR_MSG_ALREADY_IN_FORCE", kEvent, 259},  // joined with a choice's name into one text
    {L"STR_MSG_NOT_WRITTEN", kEvent, 511},
};

class catalogueMainTexts : public testing::TestWithParam<std::wstring> {};

TEST_P(catalogueMainTexts, EveryKeyHasAUsableText) {
    const std::wstring file = pkcat::CataloguePath(GetParam());
    for (const MainKey& k : kMainKeys) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(k.key)));
        std::wstring stored = pkcat::ReadW(file, L"MAIN", k.key);
        ASSERT_FALSE(stored.empty()) << "missing or empty";
        EXPECT_LE(stored.size(), 511u) << "longer than the reader takes";

        // A backslash is only ever the start of the line-break escape; any
        // other one would appear on screen as it is.
        for (size_t i = stored.find(L'\\'); i != std::wstring::npos; i = stored.find(L'\\', i + 4))
            EXPECT_EQ(stored.compare(i, 4, L"\\r\\n"), 0) << "stray backslash at " << i;

        std::wstring shown = pkcat::ExpandLineBreaks(stored);
        EXPECT_LE(shown.size(), k.maxChars);
        if (k.shown == kOneLine) {
            EXPECT_EQ(shown.find(L'\n'), std::wstring::npos) << "line break";
        }
        EXPECT_EQ(shown.find(L"\r\n\r\n"), std::wstring::npos) << "empty line";
        EXPECT_NE(shown.substr(shown.size() - 1), L"\n") << "ends with a line break";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, catalogueMainTexts, testing::ValuesIn(pkcat::Folders()),
                         [](const auto& info) { return pkcat::ParamName(info.param); });

}  // namespace
