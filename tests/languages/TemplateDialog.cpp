/*
 * Makes a dialog from another program's resources and keeps both until destruction.
 */
#include "TemplateDialog.h"

#include "TestFiles.h"

namespace pktest {

namespace {
// FALSE leaves every message to the dialog manager's default handling.
INT_PTR CALLBACK NoProcessing(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

TemplateDialog::TemplateDialog(WORD templateId)
    : module_(LoadLibraryExW((ExeDir() + L"PowerkeepMain.exe").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE)) {
    if (module_)
        dlg_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(templateId), nullptr, NoProcessing, 0);
}

TemplateDialog::~TemplateDialog() {
    // Reverse order of creation: the window goes before the module that holds its template.
    if (dlg_) DestroyWindow(dlg_);
    if (module_) FreeLibrary(module_);
}

bool TemplateDialog::Font(LOGFONTW* out) const {
    HFONT font = dlg_ ? reinterpret_cast<HFONT>(SendMessageW(dlg_, WM_GETFONT, 0, 0)) : nullptr;
    return font && GetObjectW(font, sizeof(*out), out) == sizeof(*out);
}

}  // namespace pktest
