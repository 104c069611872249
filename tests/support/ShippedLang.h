// The language map and catalogues as they ship (lang/ of the source tree),
// read through the platform's INI readers.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace pkcat {

// In lang/ of the source tree (pktest::ShippedLangDir).
std::wstring MapPath();
std::wstring CataloguePath(const std::wstring& folder);

// The catalogue folders we ship.
const std::vector<std::wstring>& Folders();

// The folder a system language must lead to; empty for a language we do not ship.
std::wstring FolderForLanguage(LANGID id);

// A value through GetPrivateProfileStringW/A, with buffers large enough to
// show values longer than the product reads; empty when missing.
std::wstring ReadW(const std::wstring& file, const wchar_t* section, const std::wstring& key);
std::string ReadA(const std::wstring& file, const char* section, const std::string& key);

// The key names of a section, in file order.
std::vector<std::wstring> KeysOf(const std::wstring& file, const wchar_t* section);

// What the readers make of a value: every "\r\n" (four characters) becomes CR LF.
std::wstring ExpandLineBreaks(const std::wstring& value);

// Names of the files and folders in a folder, without "." and "..".
std::vector<std::wstring> ListFolder(const std::wstring& dir);

// A test-parameter name for a folder or file: letters and digits, '_' for the rest.
std::string ParamName(const std::wstring& s);

}  // namespace pkcat
