// Names from a catalogue or a map may only point inside the folder they are
// joined to. The one rule for Menuglot (ANSI) and the installer's custom
// action (UTF-16), both built from SafeName.cpp. The ANSI checks step by
// characters of the ANSI code page, so a trail byte that equals a backslash
// is part of its character, not a separator.
#pragma once
#include <windows.h>

// One item of a folder: not empty, no '\', '/' or ':', and not made of dots
// and blanks only (".", "..", ". ", which the platform would trim into a
// reference to the folder or its parent).
template <typename Ch>
bool IsPlainName(const Ch* name);

// A relative folder path: one or more plain names joined by '\' or '/'; so
// no drive, no root, no "..", no empty component.
template <typename Ch>
bool IsRelativeFolderPath(const Ch* path);

extern template bool IsPlainName<CHAR>(const CHAR*);
extern template bool IsPlainName<WCHAR>(const WCHAR*);
extern template bool IsRelativeFolderPath<CHAR>(const CHAR*);
extern template bool IsRelativeFolderPath<WCHAR>(const WCHAR*);
