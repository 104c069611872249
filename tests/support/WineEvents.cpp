/*
 * Recovers reported event strings from Wine's debug output by walking it line by line. A line for
 * the call itself sets the current event ID, and the string lines after it take that ID until the
 * next call line, so the order of the lines matters. StderrFile supplies such text piecewise by
 * remembering how many bytes of the file it has already handed out.
 */
#include "WineEvents.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "TestFiles.h"

namespace pktest {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Wine's quoting of a wide string: L"...", backslash escapes for \n \r \t
// \" \\, four hex digits for any other character outside printable ASCII,
// and "..." after the closing quote when the string was cut.
bool Unquote(const std::string& quoted, EventString* out) {
    if (quoted.compare(0, 2, "L\"") != 0) return false;
    size_t i = 2;
    for (; i < quoted.size() && quoted[i] != '"'; ++i) {
        char c = quoted[i];
        if (c != '\\') {
            // Going through unsigned char keeps a byte above 0x7f from being sign-extended into a
            // wrong wide character.
            out->text += static_cast<wchar_t>(static_cast<unsigned char>(c));
            continue;
        }
        if (++i >= quoted.size()) return false;
        switch (quoted[i]) {
        case 'n': out->text += L'\n'; break;
        case 'r': out->text += L'\r'; break;
        case 't': out->text += L'\t'; break;
        case '"': out->text += L'"'; break;
        case '\\': out->text += L'\\'; break;
        default: {
            // For \00e4, i stands on the first digit and the loop builds 0x00e4. Adding 3 leaves i
            // on the last digit, and the outer loop's own step moves past it.
            unsigned value = 0;
            for (int d = 0; d < 4; ++d) {
                int h = i + d < quoted.size() ? HexDigit(quoted[i + d]) : -1;
                if (h < 0) return false;
                value = value * 16 + h;
            }
            out->text += static_cast<wchar_t>(value);
            i += 3;
        }
        }
    }
    if (i >= quoted.size()) return false;
    // i is at the closing quote, so i + 1 is at most the string's length, which compare accepts;
    // nothing after the quote means the string was not cut.
    out->cut = quoted.compare(i + 1, 3, "...") == 0;
    return true;
}

}  // namespace

std::vector<EventString> EventStrings(const std::string& text) {
    std::vector<EventString> found;
    std::istringstream in(text);
    std::string line;
    const std::string channel = ":eventlog:ReportEventW ";
    const std::string call = ":advapi:ReportEventW (";
    unsigned long id = 0;
    while (std::getline(in, line)) {
        size_t at = line.find(call);
        if (at != std::string::npos) {
            // (source,type,category,id,...
            size_t field = at + call.size();
            // Skips three commas to reach the fourth argument: in
            // (0x5a,0x0004,0x0000,0x00000002,...) that is 0x00000002. The base-16 conversion
            // accepts the 0x prefix and stops at the next comma, giving 2.
            for (int comma = 0; comma < 3 && field != std::string::npos; ++comma) {
                field = line.find(',', field);
                if (field != std::string::npos) ++field;
            }
            id = field == std::string::npos ? 0 : std::strtoul(line.c_str() + field, nullptr, 16);
            continue;
        }
        at = line.find(channel);
        if (at == std::string::npos) continue;
        // "<thread>:<level>" before the channel.
        std::string prefix = line.substr(0, at);
        EventString s;
        s.id = id;
        // For "0123:err" this gives "err". Without a colon rfind returns npos, which plus 1 is 0,
        // so the whole prefix is taken.
        s.level = prefix.substr(prefix.rfind(':') + 1);
        std::string quoted = line.substr(at + channel.size());
        if (!quoted.empty() && quoted.back() == '\r') quoted.pop_back();
        if (Unquote(quoted, &s)) found.push_back(s);
    }
    return found;
}

StderrFile::StderrFile() {
    const char* path = std::getenv("PK_STDERR_FILE");
    if (!path || !*path) return;
    path_.assign(path, path + std::strlen(path));
    seen_ = ReadBytesFile(path_).size();
}

std::string StderrFile::TakeNew() {
    if (path_.empty()) return "";
    std::string all = ReadBytesFile(path_);
    std::string fresh = all.size() > seen_ ? all.substr(seen_) : "";
    // The mark follows the file's size even when it shrinks: that call returns nothing, and the
    // next one counts from the new end.
    seen_ = all.size();
    return fresh;
}

}  // namespace pktest
