/*
 * Turns the installer's one-line action data into folders, plan, tag and name pairs, and writes
 * that line. Read fetches the text into the object's own buffer and Parse cuts it there by
 * overwriting separators with terminators, so the fields live as long as that buffer. Names are
 * percent-decoded during parsing, while Format takes them still encoded.
 */
#include "ActionData.h"

#include <msiquery.h>

#include <cwchar>

#include "ActionLog.h"

namespace {

bool EndsWithBackslash(LPCWSTR path) {
    size_t n = std::wcslen(path);
    return n > 0 && path[n - 1] == L'\\';
}

int HexDigit(WCHAR c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

// The package writes names in ASCII, the other bytes of their UTF-8 form
// as %XX; decoded in place (the text only shrinks). A name without '%' is
// used as it is. False for a broken escape or a non-ASCII character among
// escapes.
bool DecodeName(LPWSTR name) {
    if (!std::wcschr(name, L'%')) return true;
    char utf8[3 * MAX_PATH];
    size_t n = 0;
    for (LPCWSTR p = name; *p; ++p) {
        // Keeps one byte free for the terminator.
        if (n + 1 >= sizeof(utf8)) return false;
        if (*p == L'%') {
            // The second digit is read only after a valid first one, so a '%' ending the text does
            // not lead past the terminator.
            int hi = HexDigit(p[1]), lo = hi < 0 ? -1 : HexDigit(p[2]);
            if (lo < 0) return false;
            utf8[n++] = static_cast<char>(hi * 16 + lo);
            p += 2;
        } else if (*p < 0x80) {
            utf8[n++] = static_cast<char>(*p);
        } else {
            return false;
        }
    }
    utf8[n] = '\0';
    // "%C3%A9" is six characters, two bytes and then one character, so the result fits where the
    // name stood. Invalid UTF-8 fails instead of being replaced.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, name,
                               static_cast<int>(std::wcslen(name) + 1)) != 0;
}

}  // namespace

bool ActionData::Read(MSIHANDLE install, LPCWSTR action) {
    DWORD cch = ARRAYSIZE(text_);
    // A value longer than the buffer returns an error rather than a cut text, so it ends in the
    // log line below.
    UINT r = MsiGetPropertyW(install, L"CustomActionData", text_, &cch);
    if (r != ERROR_SUCCESS) {
        LogInfo(install, L"[1]: CustomActionData cannot be read (error [2])", {action, Number(r).text});
        return false;
    }
    if (!Parse(text_)) {
        LogInfo(install, L"[1]: CustomActionData is not install folder|Start-menu folder|plan|names",
                {action});
        return false;
    }
    return true;
}

bool ActionData::Parse(LPWSTR text, bool planned) {
    LPWSTR fields[3 + 2 * kMaxPairs];
    int count = 0;
    for (LPWSTR p = text;;) {
        // Checked before storing, which also bounds pairCount by kMaxPairs in the loop below.
        if (count == ARRAYSIZE(fields)) return false;
        fields[count++] = p;
        LPWSTR bar = std::wcschr(p, L'|');
        if (!bar) break;
        *bar = L'\0';
        p = bar + 1;
    }
    // Three fixed fields and two for each pair make the count odd: five fields are one pair.
    if (count < 3 || count % 2 != 1) return false;
    installDir = fields[0];
    menuDir = fields[1];
    // Set again only after the whole plan field has passed, so a refused text leaves both null.
    plan = tag = nullptr;
    if (!EndsWithBackslash(installDir) || !EndsWithBackslash(menuDir)) return false;
    pairCount = 0;
    for (int i = 3; i < count; i += 2) {
        if (!fields[i][0] || !fields[i + 1][0] || !DecodeName(fields[i]) ||
            !DecodeName(fields[i + 1]))
            return false;
        pairs[pairCount++] = {fields[i], fields[i + 1]};
    }
    // Steps, '.', tag: nothing more and nothing less.
    LPWSTR steps = fields[2];
    if (!planned) return !steps[0];
    const WCHAR kSteps[] = {kLeave, kRename, kSetAside, L'\0'};
    size_t n = static_cast<size_t>(pairCount);
    // For two pairs "R-.0123abcd" passes: two steps, the dot at index 2, eight digits, then the
    // end. The tests run left to right, so no index goes beyond the terminator.
    if (std::wcsspn(steps, kSteps) != n || steps[n] != L'.' ||
        std::wcsspn(steps + n + 1, L"0123456789abcdef") != static_cast<size_t>(kTagChars) || steps[n + 1 + kTagChars])
        return false;
    // Ends the steps where the dot was, making plan and tag two strings in one buffer.
    steps[n] = L'\0';
    plan = steps;
    tag = steps + n + 1;
    return true;
}

bool ActionData::Format(LPWSTR out, size_t cchOut, LPCWSTR installDir, LPCWSTR menuDir,
                        LPCWSTR plan, LPCWSTR encodedPairs) {
    size_t used = 0;
    for (LPCWSTR part : {installDir, L"|", menuDir, L"|", plan, L"|", encodedPairs}) {
        size_t n = std::wcslen(part);
        // used stays below cchOut, so the subtraction cannot wrap. After false, out may hold only
        // the leading parts.
        if (n >= cchOut - used) return false;
        std::wmemcpy(out + used, part, n + 1);
        used += n;
    }
    return true;
}

// Compares decoded names exactly, case included, and both must come from the same pair.
bool ActionData::Knows(LPCWSTR base, LPCWSTR local) const {
    for (int i = 0; i < pairCount; ++i) {
        if (std::wcscmp(pairs[i].base, base) == 0 && std::wcscmp(pairs[i].local, local) == 0)
            return true;
    }
    return false;
}
