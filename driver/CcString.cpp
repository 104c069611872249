/*
 * Implements the shared string buffers: copies of a non-empty string only raise a count, and a
 * change is made in place only when the buffer has one holder and enough room. Otherwise the
 * writer fills a new buffer, releases the old one and then switches its pointer. Direct writing
 * goes through BeginWrite and must end with EndWrite, which brings the stored length up to date.
 */
#include "CcString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "CcException.h"

namespace {

// The null must directly follow the header, since Header() finds the header by stepping back from
// the text. Capacity 0 sends every non-empty write to a new buffer, and the count of -1 never
// reads as shared.
struct EmptyRep {
    CcStringHeader header;
    wchar_t nul;
};
EmptyRep g_empty = {{-1, 0, 0}, L'\0'};

wchar_t* EmptyText() { return &g_empty.nul; }

// Largest character count whose block size fits comfortably in an int.
const size_t kMaxChars = (INT_MAX - sizeof(CcStringHeader)) / sizeof(wchar_t) - 1;

// Short texts get room to grow: 65 characters take a buffer of 128. Above 512 the fit is exact, so
// 513 gets 513 and the next append moves the text again.
int CapacityFor(size_t count) {
    if (count <= 64) return 64;
    if (count <= 128) return 128;
    if (count <= 256) return 256;
    if (count <= 512) return 512;
    return static_cast<int>(count);
}

}  // namespace

wchar_t* CcString::AllocBuffer(size_t count) {
    if (count == 0) return EmptyText();
    if (count > kMaxChars) throw CcExceptionMemory();
    int capacity = CapacityFor(count);
    // The extra character is the terminator's, so text[capacity] may always be written.
    void* block = std::malloc(sizeof(CcStringHeader) + (capacity + 1) * sizeof(wchar_t));
    if (!block) throw CcExceptionMemory();
    CcStringHeader* h = static_cast<CcStringHeader*>(block);
    h->refs = 1;
    h->length = static_cast<int>(count);
    h->capacity = capacity;
    wchar_t* text = reinterpret_cast<wchar_t*>(h + 1);
    text[count] = L'\0';
    return text;
}

CcString::CcString() : m_psz(EmptyText()) {}

CcString::CcString(const wchar_t* text) : m_psz(EmptyText()) {
    size_t n = text ? std::wcslen(text) : 0;
    if (n == 0) return;
    wchar_t* buf = AllocBuffer(n);
    std::memcpy(buf, text, n * sizeof(wchar_t));
    m_psz = buf;
}

// The pointer starts at the empty representation because the assignment below reads Header() and
// may call Release on it.
CcString::CcString(const CcString& other) : m_psz(EmptyText()) {
    if (other.Header()->refs > 0) {
        m_psz = other.m_psz;
        InterlockedIncrement(&Header()->refs);
    } else {
        *this = other.Text();
    }
}

CcString::~CcString() { Release(); }

bool CcString::IsEmptyRep() const { return m_psz == EmptyText(); }

void CcString::Release() {
    if (IsEmptyRep()) return;
    // The last holder frees the block. The pointer then returns to the empty representation, so
    // the object stays usable and a second Release does nothing.
    if (InterlockedDecrement(&Header()->refs) <= 0) std::free(Header());
    m_psz = EmptyText();
}

CcString& CcString::operator=(const wchar_t* text) {
    size_t n = text ? std::wcslen(text) : 0;
    if (IsShared() || static_cast<size_t>(Header()->capacity) < n) {
        // The new buffer is taken before the old one goes, so a text that
        // lies in the old buffer is still readable while it is copied.
        wchar_t* buf = AllocBuffer(n);
        std::memcpy(buf, text, n * sizeof(wchar_t));
        Release();
        m_psz = buf;
        return *this;
    }
    if (IsEmptyRep()) return *this;  // n is 0 here: nothing to write
    std::memmove(m_psz, text, n * sizeof(wchar_t));
    Header()->length = static_cast<int>(n);
    m_psz[n] = L'\0';
    return *this;
}

CcString& CcString::operator=(const CcString& other) {
    // This covers self-assignment, two holders of one buffer and two empty strings.
    if (m_psz == other.m_psz) return *this;
    if (other.Header()->refs > 0) {
        // The new buffer is counted before the old one is released.
        InterlockedIncrement(&other.Header()->refs);
        Release();
        m_psz = other.m_psz;
    } else {
        Release();
    }
    return *this;
}

void CcString::Append(const wchar_t* text) { AppendChars(text, text ? std::wcslen(text) : 0); }

void CcString::Append(const CcString& other) { AppendChars(other.Text(), other.Length()); }

void CcString::AppendChars(const wchar_t* text, size_t m) {
    if (m == 0) return;
    size_t length = Length();
    // Written as a subtraction so that the sum cannot overflow; length never exceeds kMaxChars.
    if (m > kMaxChars - length) throw CcExceptionMemory();
    // With 60 characters in a buffer of 64, adding 4 stays in place and adding 5 moves to one of
    // 128. The old buffer is released only after both copies, so a string can be appended to
    // itself.
    if (IsShared() || length + m > static_cast<size_t>(Header()->capacity)) {
        wchar_t* buf = AllocBuffer(length + m);
        std::memcpy(buf, m_psz, length * sizeof(wchar_t));
        std::memcpy(buf + length, text, m * sizeof(wchar_t));
        Release();
        m_psz = buf;
        return;
    }
    std::memmove(m_psz + length, text, m * sizeof(wchar_t));
    Header()->length = static_cast<int>(length + m);
    m_psz[length + m] = L'\0';
}

// With minChars 0 an empty string may give back the static representation, which has no room to
// write in.
wchar_t* CcString::BeginWrite(int minChars) {
    size_t wanted = minChars > 0 ? static_cast<size_t>(minChars) : 0;
    if (IsShared() || wanted > static_cast<size_t>(Header()->capacity)) {
        size_t length = Length();
        size_t count = wanted > length ? wanted : length;
        if (count == 0) {
            Release();  // an empty shared buffer: the empty representation serves
            return m_psz;
        }
        wchar_t* buf = AllocBuffer(count);
        std::memcpy(buf, m_psz, (length + 1) * sizeof(wchar_t));
        // AllocBuffer recorded count as the length; the text still has its old one until EndWrite
        // measures it.
        reinterpret_cast<CcStringHeader*>(buf)[-1].length = static_cast<int>(length);
        Release();
        m_psz = buf;
    }
    return m_psz;
}

void CcString::EndWrite() {
    if (IsEmptyRep()) return;
    if (IsShared()) {
        size_t length = Length();
        if (length == 0) {
            Release();
            return;
        }
        wchar_t* buf = AllocBuffer(length);
        std::memcpy(buf, m_psz, (length + 1) * sizeof(wchar_t));
        Release();
        m_psz = buf;
    }
    // A writer that left no terminator stops at the capacity.
    size_t n = wcsnlen(m_psz, Header()->capacity);
    Header()->length = static_cast<int>(n);
    m_psz[n] = L'\0';
}

void CcStringPath::AddBackslash() {
    if (IsEmpty()) return;
    // A folder ending in a backslash is left alone, so "C:\Drv" and "C:\Drv\" give the same
    // result.
    const wchar_t* last = std::wcsrchr(Text(), L'\\');
    if (!last || last != Text() + Length() - 1) Append(L"\\");
}
