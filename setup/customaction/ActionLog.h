// A line in the installer's log (INSTALLMESSAGE_INFO). The template is this
// DLL's own text with [1], [2]... where the fields go; paths and names are
// fields, so nothing in them is read as a template.
#pragma once
#include <windows.h>
#include <msi.h>

#include <initializer_list>

void LogInfo(MSIHANDLE install, LPCWSTR format, std::initializer_list<LPCWSTR> fields = {});

// A number as a field.
struct Number {
    explicit Number(long n);
    WCHAR text[16];
};
