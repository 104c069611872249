#include <gtest/gtest.h>

#include <string>

#include "ChoiceName.h"

namespace {

// The name a box or an event gives a choice: the radio text's first line,
// without its access-key marker, in the forms the catalogues write it.
TEST(textChoiceName, FirstLineWithoutAccessKey) {
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
    };
    const Case kCases[] = {
        {L"Off\r\nUSB devices are charged only while the computer is on.", L"Off"},
        {L"Off\nsecond", L"Off"},
        {L"Off", L"Off"},
        {L"", L""},
        {L"\r\nsecond", L""},
        {L"&Off\r\nsecond", L"Off"},
        {L"On, only when &plugged in", L"On, only when plugged in"},
        {L"Ein && Aus", L"Ein & Aus"},
        {L"A&&&B", L"A&B"},
        {L"Off&", L"Off&"},
        {L"\u30aa\u30d5(&O)\r\nUSB", L"\u30aa\u30d5"},
        {L"Off (&O)", L"Off"},
        {L"(&O)", L""},
        {L"Off (&O) more", L"Off (O) more"},
        {L"Off(O)", L"Off(O)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        wchar_t out[64];
        ChoiceName(c.text, out, ARRAYSIZE(out));
        EXPECT_EQ(std::wstring(out), c.name);
    }
}

// A first line longer than the buffer is cut to fit, terminated.
TEST(textChoiceName, CutToTheBuffer) {
    wchar_t out[4] = {L'x', L'x', L'x', L'x'};
    ChoiceName(L"&Abcdef\r\nsecond", out, ARRAYSIZE(out));
    EXPECT_EQ(std::wstring(out), L"Abc");
}

}  // namespace
