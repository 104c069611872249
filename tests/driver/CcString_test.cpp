/*
 * Checks how CcString manages its buffers as well as what text it holds. Equal Text() pointers
 * show that two strings share a buffer or that a write stayed in place, and the header before the
 * characters gives the reference count, length and capacity. The tests go from empty strings and
 * capacities through sharing, appending and assigning to the BeginWrite and EndWrite pair, where
 * the caller writes into the buffer directly. The path tests at the end cover AddBackslash.
 */
#include <gtest/gtest.h>

#include <string>

#include "CcException.h"
#include "CcString.h"

namespace {

// The header lies just before the characters, as the string's layout fixes.
const CcStringHeader& Hdr(const CcString& s) {
    // Index -1 steps back by one whole header from the first character, so this holds only while
    // nothing lies between the two.
    return reinterpret_cast<const CcStringHeader*>(s.Text())[-1];
}

// An empty string that lives until the program ends, so its text pointer stays valid for
// comparison in every test.
const wchar_t* EmptyRep() {
    static CcString empty;
    return empty.Text();
}

TEST(driverCcString, EmptyStringsShareTheStaticRepresentation) {
    CcString a;
    CcString b(static_cast<const wchar_t*>(nullptr));
    CcString c(L"");
    CcString d(a);
    EXPECT_EQ(a.Text(), EmptyRep());
    EXPECT_EQ(b.Text(), EmptyRep());
    EXPECT_EQ(c.Text(), EmptyRep());
    EXPECT_EQ(d.Text(), EmptyRep());
    // The shared empty representation is not counted: four strings and the static one use it here,
    // and refs still reads -1.
    EXPECT_EQ(Hdr(a).refs, -1);
    EXPECT_EQ(Hdr(a).length, 0);
    EXPECT_EQ(Hdr(a).capacity, 0);
    EXPECT_EQ(a.Text()[0], L'\0');
}

TEST(driverCcString, SizeClasses) {
    // Capacities double from 64 to 512, and a length takes the smallest that holds it: 65
    // characters get 128. Above 512 the capacity is the exact length, so 513 gets 513. The
    // terminator is not counted, as 64 characters still fit a capacity of 64.
    struct Case { int chars; int capacity; };
    const Case cases[] = {{1, 64}, {64, 64}, {65, 128}, {128, 128}, {129, 256},
                          {256, 256}, {257, 512}, {512, 512}, {513, 513}, {2000, 2000}};
    for (const Case& c : cases) {
        std::wstring text(c.chars, L'x');
        CcString s(text.c_str());
        EXPECT_EQ(Hdr(s).capacity, c.capacity) << c.chars << " characters";
        EXPECT_EQ(Hdr(s).length, c.chars);
        EXPECT_EQ(Hdr(s).refs, 1);
        EXPECT_EQ(s.Text()[c.chars], L'\0');
        EXPECT_EQ(std::wstring(s.Text()), text);
    }
}

TEST(driverCcString, CopySharesUntilOneSideWrites) {
    CcString a(L"abc");
    CcString b(a);
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(Hdr(a).refs, 2);

    const wchar_t* old = a.Text();
    // The buffer has two owners, so the append must move b to a copy of its own; writing in place
    // would change a as well. Both counts are then 1.
    b.Append(L"d");
    EXPECT_NE(b.Text(), old);
    EXPECT_STREQ(a.Text(), L"abc");
    EXPECT_STREQ(b.Text(), L"abcd");
    EXPECT_EQ(Hdr(a).refs, 1);
    EXPECT_EQ(Hdr(b).refs, 1);
}

TEST(driverCcString, AppendGrowsIntoTheNextSizeClass) {
    CcString s(std::wstring(64, L'a').c_str());
    ASSERT_EQ(Hdr(s).capacity, 64);
    s.Append(L"b");
    EXPECT_EQ(Hdr(s).capacity, 128);
    EXPECT_EQ(s.Length(), 65);
    EXPECT_EQ(s.Text()[64], L'b');
}

TEST(driverCcString, AppendInPlaceKeepsTheBuffer) {
    CcString s(L"C:\\Drv");
    const wchar_t* before = s.Text();
    // Six characters and six more make 12, well within the capacity of 64, so no new buffer is
    // needed.
    s.Append(L"\\x.dll");
    EXPECT_EQ(s.Text(), before);
    EXPECT_STREQ(s.Text(), L"C:\\Drv\\x.dll");
    EXPECT_EQ(s.Length(), 12);
}

TEST(driverCcString, AppendingEmptyChangesNothingEvenWhenShared) {
    CcString a(L"abc");
    CcString b(a);
    b.Append(L"");
    // The cast picks the overload for character pointers; null counts as empty text.
    b.Append(static_cast<const wchar_t*>(nullptr));
    b.Append(CcString());
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(Hdr(a).refs, 2);
}

TEST(driverCcString, AppendStringUsesItsStoredLength) {
    CcString a(L"ab");
    CcString b(L"cd");
    a.Append(b);
    EXPECT_STREQ(a.Text(), L"abcd");
    a.Append(a);  // appending to itself reads the text before it changes
    EXPECT_STREQ(a.Text(), L"abcdabcd");
}

TEST(driverCcString, AssignmentReusesAPrivateBufferWithRoom) {
    CcString s(L"hello");
    const wchar_t* before = s.Text();
    s = L"bye";
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.Length(), 3);
    // Assigning empty text keeps the private buffer with length 0 and does not go back to the
    // shared empty representation.
    s = L"";
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.Length(), 0);
}

TEST(driverCcString, AssignmentLeavesASharedBuffer) {
    CcString a(L"hello");
    CcString b(a);
    b = L"other";
    EXPECT_STREQ(a.Text(), L"hello");
    EXPECT_STREQ(b.Text(), L"other");
    EXPECT_EQ(Hdr(a).refs, 1);
}

TEST(driverCcString, AssignmentFromItsOwnText) {
    CcString s(L"abcdef");
    // The source lies inside the buffer being assigned to, so its text must survive until it has
    // been moved: "cdef" goes from index 2 to index 0.
    s = s.Text() + 2;
    EXPECT_STREQ(s.Text(), L"cdef");
}

TEST(driverCcString, CopyAssignmentShares) {
    CcString a(L"x");
    CcString b(L"y");
    b = a;
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(Hdr(a).refs, 2);
    b = CcString();
    EXPECT_EQ(b.Text(), EmptyRep());
    EXPECT_EQ(Hdr(a).refs, 1);
}

TEST(driverCcString, BeginWriteGivesAPrivateBufferHoldingTheText) {
    CcString a(L"abc");
    CcString b(a);
    // Room for 100 characters comes from the 128 class. The three old characters are copied over,
    // and the stored length stays 3 until EndWrite measures the text again.
    wchar_t* p = b.BeginWrite(100);
    EXPECT_NE(p, a.Text());
    EXPECT_STREQ(p, L"abc");
    EXPECT_EQ(Hdr(b).capacity, 128);
    EXPECT_EQ(Hdr(b).length, 3);
    p[3] = L'd';
    // The old terminator at index 3 has just been overwritten, so a new one must be in place
    // before EndWrite looks for it.
    p[4] = L'\0';
    b.EndWrite();
    EXPECT_STREQ(b.Text(), L"abcd");
    EXPECT_EQ(b.Length(), 4);
    EXPECT_STREQ(a.Text(), L"abc");
}

TEST(driverCcString, EndWriteTakesTheLengthFromTheFirstNull) {
    CcString s;
    wchar_t* p = s.BeginWrite(10);
    wcscpy(p, L"ab");
    p[2] = L'\0';
    p[3] = L'z';
    s.EndWrite();
    EXPECT_EQ(s.Length(), 2);
}

TEST(driverCcString, EndWriteStopsAtTheCapacityWithoutATerminator) {
    CcString s;
    wchar_t* p = s.BeginWrite(64);
    // Indices 0 to 64 are 65 writes, so no null is left in the buffer. EndWrite must stop at 64
    // and put the terminator back itself.
    for (int i = 0; i <= 64; ++i) p[i] = L'q';  // capacity and terminator slot
    s.EndWrite();
    EXPECT_EQ(s.Length(), 64);
    EXPECT_EQ(s.Text()[64], L'\0');
}

TEST(driverCcString, BeginWriteOfNothingOnEmptyKeepsTheEmptyRepresentation) {
    CcString s;
    // The returned pointer is the text shared by empty strings, so nothing may be written through
    // it.
    EXPECT_EQ(s.BeginWrite(0), EmptyRep());
    s.EndWrite();
    EXPECT_EQ(s.Text(), EmptyRep());
    EXPECT_EQ(Hdr(s).refs, -1);
}

TEST(driverCcString, SizesThatCannotBeHeldThrowMemoryException) {
    CcString s(L"x");
    EXPECT_THROW(s.BeginWrite(0x7FFFFFFF), CcExceptionMemory);
    EXPECT_STREQ(s.Text(), L"x");  // unchanged after the failed request
    try {
        // A handler for the base class must receive this exception too; an unrelated type would
        // pass it and fail the test.
        s.BeginWrite(0x7FFFFFF0);
        FAIL() << "no exception";
    } catch (CcExceptionBase&) {
    }
}

TEST(driverCcStringPath, AddBackslash) {
    struct Case { const wchar_t* in; const wchar_t* out; };
    const Case cases[] = {{L"C:\\Dir", L"C:\\Dir\\"}, {L"C:\\Dir\\", L"C:\\Dir\\"},
                          {L"", L""},                 {L"name", L"name\\"},
                          {L"a\\b\\c", L"a\\b\\c\\"},  {L"\\", L"\\"}};
    for (const Case& c : cases) {
        CcStringPath p{CcString(c.in)};
        p.AddBackslash();
        EXPECT_STREQ(p.Text(), c.out) << "from " << testing::PrintToString(std::wstring(c.in));
    }
    CcStringPath empty{CcString()};
    empty.AddBackslash();
    // The pointer shows that no buffer was allocated for an empty path, which the text alone could
    // not tell.
    EXPECT_EQ(empty.Text(), EmptyRep());
}

}  // namespace
