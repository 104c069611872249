/*
 * Decodes an extended dialog template from raw bytes into plain structs that tests can compare. A
 * bounds-checked cursor hands out fields in stored order, so the order of the reads is the format
 * itself: header, optional font block, then the items. Running out of bytes sets a lasting flag
 * instead of stopping at once, and the parser turns that flag into its false result and error text
 * at the end.
 */
#include "DialogTemplate.h"

#include <gtest/gtest.h>

namespace pktest {

void PrintTo(const NameOrId& v, std::ostream* os) {
    switch (v.kind) {
    case NameOrId::kNone: *os << "(none)"; break;
    case NameOrId::kId: *os << "#" << v.id; break;
    case NameOrId::kName: *os << testing::PrintToString(v.name); break;
    }
}

namespace {

class Reader {
public:
    Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Get() {
        T v{};
        // Past the end the caller gets a zero value and the position stays put; zero also ends
        // Text and makes NameOrNumber return None.
        if (pos_ + sizeof(T) > size_) {
            failed_ = true;
            return v;
        }
        memcpy(&v, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::wstring Text() {
        std::wstring s;
        for (WORD c; !failed_ && (c = Get<WORD>()) != 0;) s.push_back(static_cast<wchar_t>(c));
        return s;
    }
    NameOrId NameOrNumber() {
        WORD first = Get<WORD>();
        if (first == 0) return NameOrId::None();
        if (first == 0xFFFF) return NameOrId::Id(Get<WORD>());
        // The word just read was already the first character, so step back and let Text read it
        // again.
        pos_ -= sizeof(WORD);
        return NameOrId::Name(Text());
    }
    // Rounds up to a multiple of four counted from the template's start: 5 becomes 8, 8 stays 8.
    void AlignDword() { pos_ = (pos_ + 3) & ~size_t(3); }
    void Skip(size_t n) {
        if (pos_ + n > size_) failed_ = true;
        pos_ += n;
    }
    size_t Pos() const { return pos_; }
    bool Failed() const { return failed_; }

private:
    const BYTE* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace

bool ParseDialogTemplateEx(const BYTE* data, size_t size, DialogTemplateEx* t,
                           std::string* error) {
    Reader r(data, size);
    t->version = r.Get<WORD>();
    t->signature = r.Get<WORD>();
    t->helpId = r.Get<DWORD>();
    t->exStyle = r.Get<DWORD>();
    t->style = r.Get<DWORD>();
    t->itemCount = r.Get<WORD>();
    t->x = r.Get<short>();
    t->y = r.Get<short>();
    t->cx = r.Get<short>();
    t->cy = r.Get<short>();
    t->menu = r.NameOrNumber();
    t->windowClass = r.NameOrNumber();
    t->title = r.NameOrNumber();
    // The font fields are there only with DS_SETFONT.
    if (t->style & DS_SETFONT) {
        t->pointSize = r.Get<WORD>();
        t->weight = r.Get<WORD>();
        t->italic = r.Get<BYTE>();
        t->charset = r.Get<BYTE>();
        t->face = r.Text();
    }
    t->items.clear();
    for (WORD i = 0; i < t->itemCount && !r.Failed(); ++i) {
        // Items start on DWORD boundaries, while the texts and creation data before them can end
        // anywhere.
        r.AlignDword();
        DialogItemEx item;
        item.helpId = r.Get<DWORD>();
        item.exStyle = r.Get<DWORD>();
        item.style = r.Get<DWORD>();
        item.x = r.Get<short>();
        item.y = r.Get<short>();
        item.cx = r.Get<short>();
        item.cy = r.Get<short>();
        item.id = r.Get<DWORD>();
        item.windowClass = r.NameOrNumber();
        item.title = r.NameOrNumber();
        item.extraBytes = r.Get<WORD>();
        r.Skip(item.extraBytes);
        t->items.push_back(item);
    }
    t->bytesRead = r.Pos();
    if (r.Failed()) {
        *error = "template ends early, after " + std::to_string(t->items.size()) + " items";
        return false;
    }
    return true;
}

}  // namespace pktest
