// The bare counterpart of "PowerkeepMain.exe /q": the same manifest, common
// controls initialised, the driver loaded twice (probe, then the read), the
// mode written to standard output as one line.
#include <windows.h>
#include <commctrl.h>

#include "BareDriver.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    DWORD info = 0;
    if (!BareProbe(&info)) return 1;
    BareDriver driver;
    DWORD control = 0;
    int status = 1;
    if (BareReadControl(&driver, &control)) {
        DWORD code = control & 0xFF;
        char mode = code == 1 ? '0' : code == 5 ? '1' : code == 4 ? '2' : 0;
        const char line[] = {mode, '\r', '\n'};
        DWORD written = 0;
        if (mode && WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, sizeof(line), &written, nullptr)) status = 0;
    }
    BareFree(&driver);
    return status;
}
