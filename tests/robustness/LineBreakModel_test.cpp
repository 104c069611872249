// The line-break escape of both text readers against a plain one-pass
// reference, on random texts made mostly of the escape's own characters.
// The expansion works in place: characters behind the terminator must stay.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Seed.h"
#include "TestFiles.h"
#include "TextMgr.h"
#include "TextMgrA.h"

namespace {

const int kTexts = 20000;
const size_t kGuard = 16;

// Every "\r\n" (backslash, r, backslash, n) becomes CR LF, left to right,
// without looking again at what was written.
template <typename Char>
std::basic_string<Char> Reference(const std::basic_string<Char>& in, bool doubleByte) {
    const Char escape[] = {'\\', 'r', '\\', 'n'};
    std::basic_string<Char> out;
    for (size_t i = 0; i < in.size();) {
        if (doubleByte && IsDBCSLeadByte(static_cast<BYTE>(in[i])) && i + 1 < in.size()) {
            out.append(in, i, 2);  // a character of two bytes: its trail byte begins nothing
            i += 2;
        } else if (in.compare(i, 4, escape, 4) == 0) {
            out += Char('\r');
            out += Char('\n');
            i += 4;
        } else {
            out += in[i++];
        }
    }
    return out;
}

template <typename Char>
std::basic_string<Char> RandomText(std::mt19937& rng, const std::basic_string<Char>& alphabet) {
    size_t n = rng() % 4 == 0 ? rng() % 600 : rng() % 24;
    std::basic_string<Char> text(n, Char('x'));
    for (Char& c : text) c = alphabet[rng() % alphabet.size()];
    return text;
}

// Runs expand on the text in a buffer with guard characters behind its
// terminator; the result, with the guards checked.
template <typename Char, typename Expand>
std::basic_string<Char> InPlace(const std::basic_string<Char>& text, Expand expand) {
    std::vector<Char> buf(text.begin(), text.end());
    buf.push_back(Char('\0'));
    buf.insert(buf.end(), kGuard, Char('#'));
    expand(buf.data());
    for (size_t k = text.size() + 1; k < buf.size(); ++k)
        EXPECT_EQ(buf[k], Char('#')) << "written behind the terminator at " << k;
    return std::basic_string<Char>(buf.data());
}

TEST(robustModel, LineBreaksAgainstReference) {
    unsigned seed = robust::TestSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const std::wstring alphabet = L"\\\\\\rrnn\r\nRNx\u00e9";
    for (int i = 0; i < kTexts && !HasFailure(); ++i) {
        std::wstring text = RandomText(rng, alphabet);
        EXPECT_EQ(InPlace(text, ExpandLineBreaks), Reference(text, false))
            << "text " << testing::PrintToString(text);
    }
}

// The single-byte reader steps by characters of the ANSI code page; ctest
// runs this once more under code page 932, where 0x95 leads a two-byte
// character and 0x5C (a backslash) can be its trail byte.
TEST(robustModel, LineBreaksAnsiAgainstReference) {
    unsigned seed = robust::TestSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", code page " << GetACP());
    if (pktest::ExpectedLangId() == 0x0411) {
        ASSERT_EQ(GetACP(), 932u) << "LC_ALL gave no double-byte code page";
    }
    std::mt19937 rng(seed);
    const std::string alphabet = "\\\\\\rrnn\r\nRNx\x95\xe9";
    for (int i = 0; i < kTexts && !HasFailure(); ++i) {
        std::string text = RandomText(rng, alphabet);
        EXPECT_EQ(InPlace(text, ExpandLineBreaksA), Reference(text, true))
            << "text " << testing::PrintToString(text);
    }
}

}  // namespace
