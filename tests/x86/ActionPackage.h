// A small package for the 32-bit platform (a 32-bit installer refuses the
// shipped package's x64 template, 1633) that carries the custom action: its
// Binary table holds the DLL, its CustomAction table each entry as an
// immediate action (a deferred one runs only inside an installation's
// script), as msiexec's custom-action host finds them.
#pragma once
#include <windows.h>
#include <msi.h>

#include <string>
#include <vector>

#include "Owned.h"

using MsiHandle = Owned<MSIHANDLE, MsiCloseHandle>;

// The pairs of names the package lists (PowerkeepEntries, base and localized
// name in turn), and the tag of the plans tests write by hand.
inline constexpr const char kPackagePairs[] =
    "Powerkeep.lnk|USB charging.lnk|Uninstall Powerkeep.lnk|Remove USB charging.lnk|"
    "Powerkeep.lnk|USB-Ladeeinstellungen.lnk|Uninstall Powerkeep.lnk|"
    "Powerkeep deinstallieren.lnk";
inline constexpr const char kHandTag[] = "0badc0de";

// Writes it at path; a failed step fails the test.
void WriteActionPackage(const std::wstring& path, const wchar_t* actionDll,
                        const std::vector<const char*>& entries);
