/*
 * Passes the instance and the command tail to RunPowerkeep and returns its result as the exit
 * code.
 */
#include <windows.h>

#include "Startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR tail, int) {
    return RunPowerkeep(instance, tail);
}
