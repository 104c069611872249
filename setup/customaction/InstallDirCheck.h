// The installer's first look at the install folder, before anything is
// installed: a folder that someone other than SYSTEM, Administrators or
// TrustedInstaller could replace fails the installation (FolderTrust.h).
#pragma once
#include <windows.h>
#include <msi.h>

extern "C" {

// Immediate: ERROR_SUCCESS for a safe INSTALLDIR, else ERROR_INSTALL_FAILURE
// with the folder at fault and the reason in the log.
UINT __stdcall CheckInstallDir(MSIHANDLE install);

}
