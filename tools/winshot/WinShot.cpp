// Starts a program, waits for its first dialog and saves it as it shows on
// the screen (frame and caption included) into a 24-bit BMP file, then
// closes it with IDCANCEL. Runs inside the desktop that shows the program.
//
//   winshot <program.exe> <out.bmp>
//
// Exit code 0 when the picture was written.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "UiProbe.h"
#include <vector>

namespace {

// Expects bits as GetDIBits delivers them for a positive height: bottom row first, three bytes a
// pixel, each row padded to a multiple of 4 bytes. Returns true only when both headers and all
// pixels reached the file; after a failed write a partial file stays behind.
bool WriteBmp(const wchar_t* path, int width, int height, const std::vector<BYTE>& bits) {
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(bits.size());
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, as 24-bit images need no colour table: 14 + 40 =
    // 54 bytes. A picture of 100 by 50 has 300 * 50 = 15000 bytes of pixels, so bfSize becomes
    // 15054.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;

    FILE* f = _wfopen(path, L"wb");
    if (!f) return false;
    bool ok = fwrite(&file, sizeof(file), 1, f) == 1 && fwrite(&info, sizeof(info), 1, f) == 1 &&
              fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered data may be written only now, for instance onto a full disk.
    return fclose(f) == 0 && ok;
}

// Copies the window's rectangle from the screen and not from the window itself, so the frame is
// included, but so is anything lying over it. The window must therefore be visible and finished
// painting when this is called.
bool Capture(HWND window, const wchar_t* path) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with mem: a new memory DC holds a 1 by 1 monochrome
    // bitmap, and a bitmap made from it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back before the pixels are read. This also lets DeleteObject free it later.
    SelectObject(mem, old);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height asks for the bottom row first, which matches the positive biHeight that
    // WriteBmp puts in its header. Changing the sign in one place only would turn the picture
    // upside down.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows are rounded up to a multiple of 4 bytes, as the bitmap format demands: a width of 101
    // gives 303 bytes, (303 + 3) & ~3 = 304. WriteBmp writes this buffer unchanged, padding
    // included.
    std::vector<BYTE> bits(static_cast<size_t>(((width * 3 + 3) & ~3) * height));
    int rows = GetDIBits(mem, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    // GetDIBits returns the number of rows it copied, 0 on failure, so no file is created unless
    // the whole picture was read.
    return rows == height && WriteBmp(path, width, height, bits);
}

}  // namespace

// Returns 2 for a wrong argument count and 1 when the program cannot be started, shows no dialog
// or its picture cannot be saved. The started program's own exit code has no influence.
int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: winshot <program.exe> <out.bmp>\n");
        return 2;
    }
    // The quotes keep a path with spaces together as the program's first argument. The string must
    // be writable, since CreateProcessW may modify its command line in place.
    std::wstring cmd = std::wstring(L"\"") + argv[1] + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(argv[1], &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        fwprintf(stderr, L"winshot: cannot start %ls\n", argv[1]);
        return 1;
    }
    // The process handle stays open during the search, so the process id cannot pass to another
    // process even if the program ends early. Without a dialog, ok stays false and the cleanup
    // below still runs.
    HWND dialog = pktest::WaitForWindow(pi.dwProcessId, 30000);
    bool ok = false;
    if (dialog) {
        Sleep(1500);  // let it finish painting
        ok = Capture(dialog, argv[2]);
        // Posted rather than sent, so a dialog that no longer answers cannot block this program;
        // the wait below handles that case. It is posted even when the capture failed.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    // The program gets 10 seconds to end after the dialog is cancelled and is then terminated, so
    // none is left running on the desktop. This also covers a program that showed no dialog.
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!ok) fwprintf(stderr, L"winshot: no picture of %ls\n", argv[1]);
    return ok ? 0 : 1;
}
