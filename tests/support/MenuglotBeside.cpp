// The x64 test program: the Menuglot.dll built beside it, called directly
// (x64 has one calling convention).
#include "StartMenuFixture.h"

namespace mgtest {

std::wstring MenuglotPath() { return pktest::ExeDir() + L"Menuglot.dll"; }

int CallExport(ExportFn fn, const char* installDir, const char* catalogueName) {
    return fn(installDir, catalogueName);
}

}  // namespace mgtest
