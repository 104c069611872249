// The name of a choice, as a message or event names it: the radio text's
// first line without its access-key marker.
#include <gtest/gtest.h>

#include <string>

#include "ChoiceName.h"

namespace {

TEST(textChoiceName, FirstLineWithoutTheAccessKeyMarker) {
    struct Case { const wchar_t* text; const wchar_t* name; };
    const Case cases[] = {
        {L"&Off\r\nUSB devices are charged only while on.", L"Off"},
        {L"On, only when &plugged in\r\nAlso charges", L"On, only when plugged in"},
        {L"O&n", L"On"},
        {L"\u30AA\u30D5(&F)\r\nUSB", L"\u30AA\u30D5"},
        {L"\u30AA\u30F3 (AC)(&A)\r\nX", L"\u30AA\u30F3 (AC)"},
        {L"\uCF1C\uAE30 (&B)\nX", L"\uCF1C\uAE30"},     // blanks before the marker go too
        {L"Salt && &Pepper\r\nX", L"Salt & Pepper"},    // "&&" shows one '&'
        {L"Wait (&&) here", L"Wait (&) here"},          // no marker inside
        {L"(&X) first\r\nX", L"(X) first"},            // not at the end: only the '&' goes
        {L"Ends in &\r\nX", L"Ends in "},
        {L"(&X", L"(X"},
        {L"", L""},
        {L"\r\nsecond", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        CutToChoiceName(&text[0]);
        EXPECT_EQ(std::wstring(text.c_str()), c.name) << testing::PrintToString(std::wstring(c.text));
    }
}

}  // namespace
