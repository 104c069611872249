/*
 * Turns the shell's answer for the all-users Programs folder into a bool.
 */
#include "ProgramsFolder.h"

#include <shlobj.h>

bool GetCommonProgramsFolder(CHAR (&path)[MAX_PATH]) {
    return SHGetSpecialFolderPathA(nullptr, path, CSIDL_COMMON_PROGRAMS, TRUE) != FALSE;
}
