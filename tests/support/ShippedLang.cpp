/*
 * Finds the language map and catalogues in the source tree, tells which folder a language id
 * should lead to, and reads INI values and key names through the Windows profile functions. The
 * table of languages is kept apart from the map file, so a test can hold one against the other.
 * The remaining helpers work on plain text and folder listings.
 */
#include "ShippedLang.h"

#include "ShippedLangInstall.h"

namespace pkcat {

std::wstring MapPath() { return pktest::ShippedLangDir() + L"Language.ini"; }
std::wstring CataloguePath(const std::wstring& folder) { return pktest::ShippedLangDir() + folder + L"\\PWKMSG.ini"; }

const std::vector<std::wstring>& Folders() {
    static const std::vector<std::wstring> folders = {
        L"English", L"German", L"French", L"Spanish", L"Italian", L"PortugueseBR", L"Dutch",
        L"Polish", L"Russian", L"Japanese", L"ChineseSimplified", L"ChineseTraditional", L"Korean",
    };
    return folders;
}

std::wstring FolderForLanguage(LANGID id) {
    struct Language { WORD primary; const wchar_t* folder; };
    // Every region of a language reads its one catalogue; Portuguese of
    // Portugal reads the Brazilian one, the closest we have.
    static const Language languages[] = {
        {LANG_ENGLISH, L"English"},     {LANG_GERMAN, L"German"},  {LANG_FRENCH, L"French"},
        {LANG_SPANISH, L"Spanish"},     {LANG_ITALIAN, L"Italian"},
        {LANG_PORTUGUESE, L"PortugueseBR"}, {LANG_DUTCH, L"Dutch"}, {LANG_POLISH, L"Polish"},
        {LANG_RUSSIAN, L"Russian"},     {LANG_JAPANESE, L"Japanese"}, {LANG_KOREAN, L"Korean"},
    };
    // Chinese is chosen by region, as the primary language doesn't tell the script: 0x0804 has
    // sublanguage 2 and gives ChineseSimplified. Elsewhere the primary language is enough: 0x0C07
    // has primary 0x07 and gives German.
    if (PRIMARYLANGID(id) == LANG_CHINESE) {
        switch (SUBLANGID(id)) {
        case SUBLANG_CHINESE_SIMPLIFIED:
        case SUBLANG_CHINESE_SINGAPORE: return L"ChineseSimplified";
        case SUBLANG_CHINESE_TRADITIONAL:
        case SUBLANG_CHINESE_HONGKONG:
        case SUBLANG_CHINESE_MACAU: return L"ChineseTraditional";
        default: return L"";
        }
    }
    for (const Language& l : languages)
        if (PRIMARYLANGID(id) == l.primary) return l.folder;
    return L"";
}


std::wstring ReadW(const std::wstring& file, const wchar_t* section, const std::wstring& key) {
    wchar_t value[4096];
    // n leaves out the closing null. A value of more than 4095 characters is cut there.
    DWORD n = GetPrivateProfileStringW(section, key.c_str(), L"", value, ARRAYSIZE(value), file.c_str());
    return std::wstring(value, n);
}

std::string ReadA(const std::wstring& file, const char* section, const std::string& key) {
    char path[MAX_PATH];
    // The ANSI reader takes its path in the ANSI code page; -1 converts the closing null along
    // with it.
    WideCharToMultiByte(CP_ACP, 0, file.c_str(), -1, path, ARRAYSIZE(path), nullptr, nullptr);
    char value[4096];
    DWORD n = GetPrivateProfileStringA(section, key.c_str(), "", value, ARRAYSIZE(value), path);
    return std::string(value, n);
}

std::vector<std::wstring> KeysOf(const std::wstring& file, const wchar_t* section) {
    std::vector<wchar_t> list(32768);
    // A null key asks for the names of all keys, each closed by a null.
    DWORD n = GetPrivateProfileStringW(section, nullptr, L"", list.data(),
                                       static_cast<DWORD>(list.size()), file.c_str());
    std::vector<std::wstring> keys;
    for (DWORD i = 0; i < n;) {
        std::wstring key(list.data() + i);
        // Steps over the name and its null: for "ab" and "cd", n is 6 and i goes 0, 3, 6.
        i += static_cast<DWORD>(key.size()) + 1;
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

std::wstring ExpandLineBreaks(const std::wstring& value) {
    std::wstring out;
    for (size_t i = 0; i < value.size();) {
        // Near the end compare sees fewer than four characters and doesn't match, so a broken-off
        // sequence is copied as it stands.
        if (value.compare(i, 4, L"\\r\\n") == 0) {
            out += L"\r\n";
            i += 4;
        } else {
            out += value[i++];
        }
    }
    return out;
}

std::vector<std::wstring> ListFolder(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    // dir must end in a backslash, as the pattern is appended directly. A folder that can't be
    // listed gives an empty list.
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring n = fd.cFileName;
        if (n != L"." && n != L"..") names.push_back(n);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

std::string ParamName(const std::wstring& s) {
    std::string name;
    // GoogleTest allows only ASCII letters, digits and '_' in these names, so iswalnum alone would
    // let too much through. "PWKMSG.ini" becomes "PWKMSG_ini".
    for (wchar_t c : s)
        name += (c < 0x80 && iswalnum(c)) ? static_cast<char>(c) : '_';
    return name;
}

}  // namespace pkcat
