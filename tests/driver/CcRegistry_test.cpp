/*
 * Writes registry values of chosen types and byte sizes under one test key and reads them back
 * through CcRegistry, which fixes what QueryString returns for each. The fixture's key member is
 * set up before a test body runs, and Query opens a new reader for each value, so those reads
 * share no reader state. The last two tests drive a reader directly, because they check its open
 * and closed states.
 */
#include <gtest/gtest.h>

#include <string>

#include "CcRegistry.h"
#include "TestRegistry.h"

namespace {

const wchar_t kKey[] = L"SOFTWARE\\PowerkeepTests\\Registry";

class driverCcRegistry : public testing::Test {
protected:
    pktest::TestRegKey key_{kKey};

    // The text is copied into a std::wstring before the temporary that QueryString returned dies
    // at the end of the statement.
    std::wstring Query(const wchar_t* name) {
        CcRegistry reg;
        EXPECT_TRUE(reg.Open(HKEY_LOCAL_MACHINE, kKey));
        return reg.QueryString(name).Text();
    }
};

TEST_F(driverCcRegistry, StringTypes) {
    key_.SetString(L"sz", L"plain");
    key_.SetString(L"expand", L"%SystemRoot%\\x", REG_EXPAND_SZ);
    // Five characters: a, null, b, null and the null that the compiler adds to the literal, which
    // closes the list.
    key_.SetRaw(L"multi", REG_MULTI_SZ, L"a\0b\0", 5 * sizeof(wchar_t));
    EXPECT_EQ(Query(L"sz"), L"plain");
    EXPECT_EQ(Query(L"expand"), L"%SystemRoot%\\x");
    EXPECT_EQ(Query(L"multi"), L"a");
}

TEST_F(driverCcRegistry, OtherTypesAndMissingValuesAreEmpty) {
    key_.SetDword(L"dword", 7);
    key_.SetRaw(L"binary", REG_BINARY, L"ab", 4);
    key_.SetRaw(L"empty", REG_SZ, L"", 0);
    EXPECT_EQ(Query(L"dword"), L"");
    EXPECT_EQ(Query(L"binary"), L"");
    EXPECT_EQ(Query(L"missing"), L"");
    EXPECT_EQ(Query(L"empty"), L"");
}

TEST_F(driverCcRegistry, UnterminatedAndOddSizedData) {
    // The size leaves out the literal's terminator, so the stored data has none and the reader
    // must end the text itself.
    key_.SetRaw(L"noterm", REG_SZ, L"abcd", 4 * sizeof(wchar_t));
    key_.SetRaw(L"odd", REG_SZ, "a\0b\0c", 5);  // two whole characters and a stray byte
    key_.SetRaw(L"inner", REG_SZ, L"ab\0cd", 6 * sizeof(wchar_t));
    EXPECT_EQ(Query(L"noterm"), L"abcd");
    EXPECT_EQ(Query(L"odd"), L"ab");
    EXPECT_EQ(Query(L"inner"), L"ab");
}

TEST_F(driverCcRegistry, LongValue) {
    std::wstring big(100000, L'v');
    key_.SetString(L"big", big);
    EXPECT_EQ(Query(L"big"), big);
}

TEST_F(driverCcRegistry, ReaderWithoutKey) {
    CcRegistry reg;
    EXPECT_EQ(reg.QueryString(L"sz").Length(), 0);
    EXPECT_FALSE(reg.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\PowerkeepTests\\NoSuchKey"));
    EXPECT_EQ(reg.QueryString(L"sz").Length(), 0);
    reg.Close();  // closing a closed reader does nothing
    reg.Close();
}

TEST_F(driverCcRegistry, SecondOpenIsRefusedAndTheFirstKeyStays) {
    key_.SetString(L"sz", L"first");
    CcRegistry reg;
    ASSERT_TRUE(reg.Open(HKEY_LOCAL_MACHINE, kKey));
    // This key exists, so the refusal can only come from the reader being open already.
    EXPECT_FALSE(reg.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE"));
    EXPECT_STREQ(reg.QueryString(L"sz").Text(), L"first");
    reg.Close();
    EXPECT_EQ(reg.QueryString(L"sz").Length(), 0);
    EXPECT_TRUE(reg.Open(HKEY_LOCAL_MACHINE, kKey));  // usable again after Close
}

}  // namespace
