// Every shipped INI file is clean UTF-16LE that the platform's reader reads
// exactly as written.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ShippedLang.h"
#include "ShippedLangInstall.h"
#include "TestFiles.h"

namespace {

// Code units of a UTF-16LE file after its byte-order mark.
std::wstring DecodeUtf16(const std::string& bytes) {
    std::wstring text;
    // Starts after the two mark bytes and takes pairs low byte first, so 41 00 becomes 0x0041. The
    // bound i + 1 < size drops a lone last byte and leaves the text empty for anything shorter
    // than four bytes. The casts to unsigned char keep a byte such as 0xE9 from being
    // sign-extended over the other half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Besides space and tab this counts the no-break space (0x00A0) and the ideographic space
// (0x3000), which are hard to spot in an editor.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x00A0 || c == 0x3000; }

// The parameter is a path relative to the shipped lang directory; Path() joins the two without
// adding a separator.
class catalogueIniFile : public testing::TestWithParam<std::wstring> {
protected:
    std::wstring Path() const { return pktest::ShippedLangDir() + GetParam(); }
};

TEST_P(catalogueIniFile, IsUtf16LeWithByteOrderMarkAndCrLf) {
    std::string bytes = pktest::ReadBytesFile(Path());
    ASSERT_GE(bytes.size(), 4u) << "missing or empty";
    ASSERT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2)) << "no UTF-16LE byte-order mark";
    // Checked before decoding, because DecodeUtf16 drops an unpaired last byte without a sign.
    ASSERT_EQ(bytes.size() % 2, 0u) << "odd number of bytes";
    std::wstring text = DecodeUtf16(bytes);

    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        SCOPED_TRACE(testing::Message() << "line " << line << ", code unit " << i);
        if (c == L'\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == L'\r') << "LF without CR";
            // Counted at the LF only, so both halves of a line end are reported under the line
            // they close.
            ++line;
        } else if (c == L'\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == L'\n') << "CR without LF";
        } else if (IsHighSurrogate(c)) {
            EXPECT_TRUE(i + 1 < text.size() && IsLowSurrogate(text[i + 1])) << "unpaired high surrogate";
            // Steps over the low half of the pair, which the last branch would otherwise report as
            // unpaired.
            ++i;
        } else {
            EXPECT_FALSE(IsLowSurrogate(c)) << "unpaired low surrogate";
            EXPECT_NE(c, 0xFFFD) << "replacement character";
            EXPECT_NE(c, 0xFEFF) << "byte-order mark inside the text";
            // CR and LF were handled above, so this rejects every other control character, the tab
            // (0x09) included.
            EXPECT_GE(c, 0x20) << "control character " << static_cast<int>(c);
        }
    }
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n") << "last line has no line end";
}

// Section and key lines that the reader returns unchanged: no blanks it
// would trim, no quotes it would strip, no duplicate it would hide.
TEST_P(catalogueIniFile, ReaderReturnsEveryValueAsWritten) {
    std::string bytes = pktest::ReadBytesFile(Path());
    // A file of only the mark passes here, decodes to an empty text and then fails at the check
    // that values were found.
    ASSERT_GE(bytes.size(), 2u);
    std::wstring text = DecodeUtf16(bytes);

    std::set<std::wstring> sections;
    // Keyed by section and key together, so the same key may stand in two sections. On a repeat,
    // emplace keeps the first value.
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> values;
    std::wstring section;
    int lineNo = 0;
    // The step is made in the body. For "[A]\r\nk=v\r\n", start goes 0, 5, 10 and stops at the
    // size, without an empty extra line. If the last line has no CR LF, end is the size and start
    // passes it, which ends the loop too.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 2;
        ++lineNo;
        SCOPED_TRACE(testing::Message() << "line " << lineNo);
        // Must come first: the code below reads line[0] and line.back(), which need a line that is
        // not empty.
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'[') {
            ASSERT_EQ(line.back(), L']');
            section = line.substr(1, line.size() - 2);
            EXPECT_TRUE(sections.insert(section).second) << "section repeated";
            continue;
        }
        // Also fails for keys under "[]", whose name is empty.
        ASSERT_FALSE(section.empty()) << "key outside a section";
        // The first equals sign divides the line, so "a=b=c" is key "a" with value "b=c".
        size_t eq = line.find(L'=');
        ASSERT_NE(eq, std::wstring::npos) << "neither section, key nor comment";
        std::wstring key = line.substr(0, eq), value = line.substr(eq + 1);
        // Fatal, because front() and back() on the next line are undefined for an empty string.
        ASSERT_FALSE(key.empty());
        EXPECT_FALSE(IsBlank(key.front()) || IsBlank(key.back())) << "blank around the key";
        if (!value.empty()) {
            EXPECT_FALSE(IsBlank(value.front()) || IsBlank(value.back())) << "blank around the value";
            // The length test keeps a value that is a single quote mark from counting as a quoted
            // pair.
            EXPECT_FALSE(value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
                << "quoted value";
        }
        EXPECT_TRUE(values.emplace(std::make_pair(section, key), value).second) << "key repeated";
    }
    // Without this, a file with no keys would pass, since the loop below would compare nothing.
    ASSERT_FALSE(values.empty());
    for (const auto& v : values)
        EXPECT_EQ(pkcat::ReadW(Path(), v.first.first.c_str(), v.first.second), v.second)
            << "[" << testing::PrintToString(v.first.first) << "] "
            << testing::PrintToString(v.first.second);
}

std::vector<std::wstring> ShippedFiles() {
    std::vector<std::wstring> files = {L"Language.ini"};
    for (const std::wstring& f : pkcat::Folders()) files.push_back(f + L"\\PWKMSG.ini");
    return files;
}

INSTANTIATE_TEST_SUITE_P(Shipped, catalogueIniFile, testing::ValuesIn(ShippedFiles()),
                         [](const auto& info) { return pkcat::ParamName(info.param); });

}  // namespace
