// ini_probe CATALOGUE: the pairs of entry names the platform's INI reader
// (GetPrivateProfileStringW) gives from CATALOGUE's [SMLocalize] section,
// read as Menuglot reads them, "base|local" a line in UTF-8: BaseName0 and
// LocalName0, BaseName1 and LocalName1, ... up to the first empty one.
// check_catalogue_pairs.sh compares them with the package build's reader.
#include <windows.h>
#include <stdio.h>

static void WriteUtf8(const wchar_t* text)
{
    char bytes[4 * 1024];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes), nullptr, nullptr);
    DWORD written;
    if (n > 1) WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, n - 1, &written, nullptr);
}

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    wchar_t path[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, ARRAYSIZE(path))) return 2;
    for (int n = 0; n < 1000; ++n) {
        wchar_t key[32], base[1024], local[1024];
        swprintf(key, ARRAYSIZE(key), L"BaseName%d", n);
        GetPrivateProfileStringW(L"SMLocalize", key, L"", base, ARRAYSIZE(base), path);
        swprintf(key, ARRAYSIZE(key), L"LocalName%d", n);
        GetPrivateProfileStringW(L"SMLocalize", key, L"", local, ARRAYSIZE(local), path);
        if (!base[0] || !local[0]) break;
        WriteUtf8(base);
        WriteUtf8(L"|");
        WriteUtf8(local);
        WriteUtf8(L"\n");
    }
    return 0;
}
