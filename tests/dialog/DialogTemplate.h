// Reads an extended dialog template (DLGTEMPLATEEX) field by field, the way
// the platform's dialog manager walks it.
#pragma once
#include <windows.h>
#include <ostream>
#include <string>
#include <vector>

namespace pktest {

// A template field that is either absent, a number (0xFFFF, n) or a text.
struct NameOrId {
    enum Kind { kNone, kId, kName } kind = kNone;
    WORD id = 0;
    std::wstring name;

    static NameOrId None() { return NameOrId(); }
    static NameOrId Id(WORD n) { NameOrId v; v.kind = kId; v.id = n; return v; }
    static NameOrId Name(const std::wstring& s) { NameOrId v; v.kind = kName; v.name = s; return v; }
    bool operator==(const NameOrId& o) const {
        return kind == o.kind && id == o.id && name == o.name;
    }
};
void PrintTo(const NameOrId& v, std::ostream* os);

struct DialogItemEx {
    DWORD helpId, exStyle, style;
    short x, y, cx, cy;
    DWORD id;
    NameOrId windowClass, title;
    WORD extraBytes;  // creation data
};

struct DialogTemplateEx {
    WORD version, signature;
    DWORD helpId, exStyle, style;
    WORD itemCount;
    short x, y, cx, cy;
    NameOrId menu, windowClass, title;
    WORD pointSize, weight;
    BYTE italic, charset;
    std::wstring face;
    std::vector<DialogItemEx> items;
    size_t bytesRead;  // up to the end of the last item's creation data
};

// False with the reason in *error when the bytes end before the template does.
bool ParseDialogTemplateEx(const BYTE* data, size_t size, DialogTemplateEx* out,
                           std::string* error);

}  // namespace pktest
