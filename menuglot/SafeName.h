// Names from the catalogue may only point inside the application folder.
// Both checks step by characters of the ANSI code page, so a trail byte that
// equals a backslash is part of its character, not a separator.
#pragma once
#include <windows.h>

// One item of a folder: not empty, no '\', '/' or ':', and not made of dots
// and blanks only (".", "..", ". ", which the platform would trim into a
// reference to the folder or its parent).
bool IsPlainName(LPCSTR name);

// A relative folder path: one or more plain names joined by '\' or '/'; so
// no drive, no root, no "..", no empty component.
bool IsRelativeFolderPath(LPCSTR path);
