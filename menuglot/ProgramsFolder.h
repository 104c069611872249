#pragma once
#include <windows.h>

// True when the platform supplied the all-users Programs folder (created
// when missing) into path; path is undefined otherwise.
bool GetCommonProgramsFolder(CHAR (&path)[MAX_PATH]);
