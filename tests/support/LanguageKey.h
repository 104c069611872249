// The key of a language in Language.ini, as the program and Menuglot look it
// up: "0x" and four lower-case hex digits.
#pragma once
#include <windows.h>
#include <string>

namespace pktest {

inline std::string LanguageKeyA(LANGID id = GetSystemDefaultLangID()) {
    char key[16];
    wsprintfA(key, "0x%04x", id);
    return key;
}

inline std::wstring LanguageKey(LANGID id = GetSystemDefaultLangID()) {
    std::string key = LanguageKeyA(id);
    return std::wstring(key.begin(), key.end());
}

}  // namespace pktest
