// The bare counterpart of "PowerkeepMain.exe /e": the same manifest, common
// controls initialised, the driver loaded twice (probe, then the change),
// the control word set once.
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
    if (BareReadControl(&driver, &control)) driver.setPowerkeepControl((control & ~0xFFu) | 5);
    BareFree(&driver);
    return 0;
}
