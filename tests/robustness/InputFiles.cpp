/*
 * Builds test input in memory as strings and touches no file itself. Results depend on the
 * arguments alone, so a failing case repeats with the same bytes.
 */
#include "InputFiles.h"

namespace robust {

std::string Utf16(const std::wstring& text) {
    std::string bytes("\xFF\xFE", 2);
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

std::string Garbage(size_t bytes, unsigned seed) {
    std::string out(bytes, '\0');
    unsigned state = seed;
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of this generator repeat quickly: the
        // lowest one merely alternates.
        out[i] = static_cast<char>(state >> 16);
    }
    // Not a byte-order mark: the reader must take it as it comes.
    if (bytes >= 2 && ((out[0] == '\xFF' && out[1] == '\xFE') || (out[0] == '\xFE' && out[1] == '\xFF')))
        out[0] = 'x';
    if (bytes >= 3 && out.compare(0, 3, "\xEF\xBB\xBF") == 0) out[0] = 'x';
    return out;
}

std::string Filler(size_t bytes) {
    std::string out;
    out.reserve(bytes + 64);
    // Whole lines are added, so the result can run slightly past `bytes`.
    for (unsigned n = 0; out.size() < bytes; ++n)
        out += "F" + std::to_string(n) + "=filler text of a large catalogue\r\n";
    return out;
}

std::wstring Digits(size_t n) {
    std::wstring out(n, L'0');
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<wchar_t>(L'0' + i % 10);
    return out;
}

}  // namespace robust
