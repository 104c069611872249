// Reference-counted, copy-on-write UTF-16 string.
//
// The object holds one pointer, to the characters of a heap block that starts
// with a CcStringHeader; the text is always null-terminated at index Length().
// Every empty string points at one static empty representation (count -1),
// which is never counted, freed or written. A buffer whose count is above 1
// is shared and never written: a writer first moves to a buffer of its own.
// Heap exhaustion (or a size that cannot be represented) throws CcExceptionMemory.
#pragma once
#include <windows.h>

struct CcStringHeader {
    LONG refs;     // holders of the buffer; -1 for the empty representation
    int length;    // characters, terminator excluded
    int capacity;  // characters the buffer can hold, terminator excluded
};

class CcString {
public:
    CcString();
    CcString(const wchar_t* text);  // a null pointer counts as the empty text
    CcString(const CcString& other);
    virtual ~CcString();

    CcString& operator=(const wchar_t* text);
    CcString& operator=(const CcString& other);

    // Single characters and numbers are not texts.
    CcString(wchar_t) = delete;
    CcString(int) = delete;
    CcString& operator=(wchar_t) = delete;
    CcString& operator=(int) = delete;

    int Length() const { return Header()->length; }
    const wchar_t* Text() const { return m_psz; }
    bool IsEmpty() const { return Length() == 0; }

    void Append(const wchar_t* text);
    void Append(const CcString& other);

    // Gives a private buffer of at least minChars characters that still holds
    // the text; the caller may write up to the capacity and a terminator, then
    // calls EndWrite, which takes the length from the first null.
    wchar_t* BeginWrite(int minChars);
    void EndWrite();

protected:
    CcStringHeader* Header() const { return reinterpret_cast<CcStringHeader*>(m_psz) - 1; }

private:
    bool IsShared() const { return Header()->refs > 1; }
    bool IsEmptyRep() const;
    void Release();
    void AppendChars(const wchar_t* text, size_t count);
    // A fresh buffer for count characters (size classes), count 1, length count.
    static wchar_t* AllocBuffer(size_t count);

    wchar_t* m_psz;
};

// A CcString that can end itself with a path separator.
class CcStringPath : public CcString {
public:
    CcStringPath(const CcString& other) : CcString(other) {}
    // Appends "\" unless the text is empty or already ends with one.
    void AddBackslash();
};
