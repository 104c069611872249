// The access keys a control text marks, as the dialog manager reads them:
// '&' marks the character after it; "&&" shows one '&' and marks nothing.
#pragma once
#include <string>
#include <vector>

namespace pktest {

struct AccessKey {
    wchar_t letter;  // as written
    size_t at;       // its index in the text
};

inline std::vector<AccessKey> AccessKeysOf(const std::wstring& text) {
    std::vector<AccessKey> keys;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') keys.push_back({text[i + 1], i + 1});
        ++i;
    }
    return keys;
}

}  // namespace pktest
