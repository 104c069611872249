// CcString against a plain std::wstring model: random sequences of
// construction, copy, assignment, append, BeginWrite/EndWrite and release
// over a few strings that share buffers, with the buffer header (reference
// count, length, capacity) checked after every step.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "CcString.h"
#include "Seed.h"

namespace {

// Few slots, so that two picks often meet the same string or strings that share a buffer.
const int kSlots = 5;
const int kSteps = 20000;

// The header lies directly before the characters, so index -1 from the text reaches it. This holds
// for the empty representation too.
const CcStringHeader& Hdr(const CcString& s) {
    return reinterpret_cast<const CcStringHeader*>(s.Text())[-1];
}

// The one text address that empty strings without a buffer of their own share. Tests compare the
// pointer, not only the content.
const wchar_t* EmptyRep() {
    static CcString empty;
    return empty.Text();
}

// Capacity expected for a request of n characters: 65 gives 128, while 513 is above the classes
// and gives exactly 513.
int CapacityFor(size_t n) {
    if (n <= 64) return 64;
    if (n <= 128) return 128;
    if (n <= 256) return 256;
    if (n <= 512) return 512;
    return static_cast<int>(n);
}

// Slot i pairs the string under test, s_[i], with the text it should hold, m_[i]. Each step
// changes both in the same way and then compares all slots.
class Model {
public:
    explicit Model(unsigned seed) : rng_(seed) {}

    // One random operation; false once a check has failed.
    bool Step(int step) {
        int i = Pick(kSlots);
        int j = Pick(kSlots);
        // If only slot j is empty, slot i is still rebuilt, and its old string is released on the
        // way. Operate can therefore rely on both being present; i and j may be equal.
        if (!s_[i] || !s_[j]) Construct(i);
        else Operate(i, j);
        // After a failure the headers may no longer be sound, so the full check is skipped.
        if (!testing::Test::HasFailure()) CheckAll();
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "at step " << step << ": " << last_;
            return false;
        }
        return true;
    }

private:
    // Gives 0 to n - 1; n must be positive.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // Lengths around the size classes, as well as short and very long ones.
    size_t RandomLength() {
        // Each class limit with its neighbours, where an error of one would choose the wrong
        // capacity.
        static const size_t kAround[] = {0, 1, 2, 3, 63, 64, 65, 127, 128, 129, 255, 256, 257, 511, 512, 513};
        switch (Pick(4)) {
        case 0: return kAround[Pick(ARRAYSIZE(kAround))];
        case 1: return Pick(8);
        case 2: return Pick(600);
        default: return 513 + Pick(700);
        }
    }
    // Never 0, because a null inside the text would end it early for CcString but not for the
    // model.
    wchar_t RandomChar() { return static_cast<wchar_t>(1 + Pick(0xFFFF)); }
    std::wstring RandomText(size_t n) {
        std::wstring t(n, L'x');
        for (wchar_t& c : t) c = RandomChar();
        return t;
    }

    void Construct(int i) {
        if (Pick(8) == 0) {
            last_ = "construct from null in " + std::to_string(i);
            s_[i].reset(new CcString(static_cast<const wchar_t*>(nullptr)));
            m_[i].clear();
            EXPECT_EQ(s_[i]->Text(), EmptyRep());
            return;
        }
        std::wstring text = RandomText(RandomLength());
        last_ = "construct " + std::to_string(text.size()) + " characters in " + std::to_string(i);
        s_[i].reset(new CcString(text.c_str()));
        m_[i] = text;
        ExpectFresh(*s_[i], text.size());
    }

    void Operate(int i, int j) {
        CcString& a = *s_[i];
        // State from before the operation, since the checks need the old buffer and its room. The
        // old pointer may be stale afterwards and is only compared, not read.
        const wchar_t* before = a.Text();
        const bool shared = before != EmptyRep() && Hdr(a).refs > 1;
        const size_t length = m_[i].size();
        const size_t capacity = Hdr(a).capacity;
        std::string at = " in " + std::to_string(i);

        switch (Pick(11)) {
        case 0: {
            last_ = "copy of " + std::to_string(j) + at;
            // The copy is made before reset drops the old string, so this also works when i equals
            // j.
            s_[i].reset(new CcString(*s_[j]));
            m_[i] = m_[j];
            EXPECT_EQ(s_[i]->Text(), s_[j]->Text()) << "a copy shares the buffer";
            break;
        }
        case 1: {
            last_ = "copy assignment from " + std::to_string(j) + at;
            a = *s_[j];
            m_[i] = m_[j];
            EXPECT_EQ(a.Text(), s_[j]->Text()) << "an assignment shares the buffer";
            break;
        }
        case 2: {
            std::wstring text = RandomText(RandomLength());
            last_ = "assign " + std::to_string(text.size()) + " characters" + at;
            a = text.c_str();
            m_[i] = text;
            // An unshared buffer with enough room is reused: 100 characters in a capacity of 64
            // move to one of 128, but 10 stay.
            ExpectWrite(a, before, shared || capacity < text.size(), text.size());
            break;
        }
        case 3: {
            // May equal the length, which assigns the empty tail.
            size_t from = length == 0 ? 0 : Pick(static_cast<int>(length) + 1);
            last_ = "assign its own text from " + std::to_string(from) + at;
            // The source lies inside the target's own buffer. The result is never longer than the
            // old text, so only sharing makes it move.
            a = a.Text() + from;
            m_[i] = m_[i].substr(from);
            ExpectWrite(a, before, shared, m_[i].size());
            break;
        }
        case 4: {
            std::wstring text = RandomText(RandomLength());
            last_ = "append " + std::to_string(text.size()) + " characters" + at;
            a.Append(text.c_str());
            m_[i] += text;
            ExpectAppend(a, before, shared, capacity, length, text.size());
            break;
        }
        case 5: {
            // Copied first: when i equals j, m_[j] grows with the append and its size would no
            // longer be the number added.
            std::wstring text = m_[j];
            last_ = "append string " + std::to_string(j) + at;
            a.Append(*s_[j]);
            m_[i] += text;
            ExpectAppend(a, before, shared, capacity, length, text.size());
            break;
        }
        case 6: {
            last_ = "append a null pointer" + at;
            a.Append(static_cast<const wchar_t*>(nullptr));
            EXPECT_EQ(a.Text(), before);
            break;
        }
        case 7:
        case 8: Write(i, before, shared, length, capacity); break;
        case 9: {
            last_ = "EndWrite alone" + at;
            a.EndWrite();
            // Even without BeginWrite, EndWrite gives a shared string a buffer of its own.
            if (shared) {
                ExpectFresh(a, length);
            } else {
                EXPECT_EQ(a.Text(), before);
            }
            break;
        }
        default: {
            last_ = "release" + at;
            s_[i].reset();
            m_[i].clear();
            break;
        }
        }
    }

    // BeginWrite, characters written as a caller would, EndWrite.
    void Write(int i, const wchar_t* before, bool shared, size_t length, size_t capacity) {
        CcString& a = *s_[i];
        // One time in three the request is the capacity less one, the capacity itself or one more.
        // An empty representation has capacity 0, so -1 is possible and is raised to 0.
        int minimum = Pick(3) == 0 ? static_cast<int>(capacity) + Pick(3) - 1 : static_cast<int>(RandomLength());
        if (minimum < 0) minimum = 0;
        last_ = "BeginWrite(" + std::to_string(minimum) + ") on " + std::to_string(length) +
                " characters in " + std::to_string(i);
        wchar_t* p = a.BeginWrite(minimum);
        EXPECT_EQ(p, a.Text());
        EXPECT_EQ(std::wstring(p), m_[i]) << "BeginWrite must keep the text";
        size_t wanted = static_cast<size_t>(minimum);
        if (shared || wanted > capacity) {
            // A small request must not cut the text: 100 shared characters with a minimum of 10
            // still need a capacity of 128.
            ExpectFresh(a, wanted > length ? wanted : length, length);
        } else {
            EXPECT_EQ(p, before);
        }
        // Writing through a pointer that failed its checks could damage other strings.
        if (testing::Test::HasFailure()) return;
        // This text has no room and belongs to all empty strings, so nothing is written; CheckAll
        // then confirms that it is unchanged.
        if (p == EmptyRep()) {
            a.EndWrite();
            return;
        }
        EXPECT_EQ(Hdr(a).refs, 1) << "a write buffer must be private";
        size_t room = Hdr(a).capacity;
        if (Pick(6) == 0) {
            // Every character and the terminator's place too: the length
            // then stops at the capacity.
            for (size_t k = 0; k <= room; ++k) p[k] = RandomChar();
            m_[i].assign(p, room);
            last_ += ", filled without terminator";
        } else {
            // At most the full capacity, which leaves the last place for the terminator.
            size_t n = Pick(static_cast<int>(room) + 1);
            for (size_t k = 0; k < n; ++k) p[k] = RandomChar();
            p[n] = L'\0';
            m_[i].assign(p, n);
            last_ += ", wrote " + std::to_string(n);
        }
        a.EndWrite();
        EXPECT_EQ(a.Text(), p);
    }

    // A buffer just requested for `request` characters, holding `length`.
    void ExpectFresh(const CcString& s, size_t request, size_t length) {
        // A request for nothing takes no buffer, even when the string had a shared one before.
        if (request == 0) {
            EXPECT_EQ(s.Text(), EmptyRep());
            return;
        }
        EXPECT_NE(s.Text(), EmptyRep());
        EXPECT_EQ(Hdr(s).capacity, CapacityFor(request)) << "size class for " << request;
        EXPECT_EQ(Hdr(s).length, static_cast<int>(length));
    }
    void ExpectFresh(const CcString& s, size_t request) { ExpectFresh(s, request, request); }

    void ExpectWrite(const CcString& s, const wchar_t* before, bool moves, size_t n) {
        if (moves) {
            ExpectFresh(s, n);
        } else {
            EXPECT_EQ(s.Text(), before);
        }
    }

    void ExpectAppend(const CcString& s, const wchar_t* before, bool shared, size_t capacity,
                      size_t length, size_t added) {
        // Holds for shared buffers too: an empty append does not separate them.
        if (added == 0) {
            EXPECT_EQ(s.Text(), before) << "appending nothing changes nothing";
        } else {
            // With 60 characters in a capacity of 64, adding 10 needs 70 and moves to 128.
            ExpectWrite(s, before, shared || length + added > capacity, length + added);
        }
    }

    // Every live string against its model, and each buffer's count against
    // the strings that point at it.
    void CheckAll() {
        const CcStringHeader& empty = reinterpret_cast<const CcStringHeader*>(EmptyRep())[-1];
        // The count stays at -1 however many strings use it, so it is left out of the holder count
        // below.
        EXPECT_EQ(empty.refs, -1);
        EXPECT_EQ(empty.length, 0);
        EXPECT_EQ(empty.capacity, 0);
        EXPECT_EQ(EmptyRep()[0], L'\0');
        for (int i = 0; i < kSlots; ++i) {
            if (!s_[i]) continue;
            const CcString& s = *s_[i];
            const CcStringHeader& h = Hdr(s);
            EXPECT_EQ(std::wstring(s.Text()), m_[i]) << "slot " << i;
            // The comparison above stops at the first null, so the stored length is checked on its
            // own.
            EXPECT_EQ(s.Length(), static_cast<int>(m_[i].size())) << "slot " << i;
            EXPECT_EQ(h.length, s.Length());
            EXPECT_EQ(s.Text()[h.length], L'\0') << "slot " << i;
            if (s.Text() == EmptyRep()) continue;
            // Counts slot i itself as well, so a buffer used by one slot has a count of 1.
            int holders = 0;
            for (int k = 0; k < kSlots; ++k)
                if (s_[k] && s_[k]->Text() == s.Text()) ++holders;
            EXPECT_EQ(h.refs, holders) << "slot " << i;
            EXPECT_GE(h.capacity, h.length) << "slot " << i;
            // A valid capacity maps to itself: 128 stays 128, but 100 would give 128 and fail.
            EXPECT_EQ(h.capacity, CapacityFor(h.capacity)) << "slot " << i << ": not a size class";
        }
    }

    std::mt19937 rng_;
    std::unique_ptr<CcString> s_[kSlots];
    std::wstring m_[kSlots];
    // Set before each operation runs, so that a failure report can name it.
    std::string last_;
};

TEST(robustModel, CcStringAgainstWstring) {
    unsigned seed = robust::TestSeed();
    // The seed fixes the whole sequence, so a reported failure can be repeated.
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Model model(seed);
    for (int step = 0; step < kSteps; ++step)
        if (!model.Step(step)) break;
}

}  // namespace
