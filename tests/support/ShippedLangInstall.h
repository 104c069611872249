// The lang/ folder of the source tree, as the build ships it, copied beside
// an installed program: Language.ini and every catalogue folder.
#pragma once
#include <string>

namespace pktest {

// lang\ of the source tree, with a trailing backslash.
std::wstring ShippedLangDir();

// Copies every file and folder of lang\ into dir (with a trailing
// backslash); false when something could not be copied.
bool InstallShippedLang(const std::wstring& dir);

}  // namespace pktest
