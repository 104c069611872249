// A dialog template of the built PowerkeepMain.exe, created in this process
// by the platform's dialog manager with a procedure that does nothing. It
// gives the font the dialog manager makes of the template, which a running
// program's font handle cannot give another process, and the control sizes
// that font yields.
#pragma once
#include <windows.h>

namespace pktest {

class TemplateDialog {
public:
    explicit TemplateDialog(WORD templateId);
    ~TemplateDialog();
    TemplateDialog(const TemplateDialog&) = delete;
    TemplateDialog& operator=(const TemplateDialog&) = delete;

    HWND Window() const { return dlg_; }
    // The dialog's font as the dialog manager created it; false without one.
    bool Font(LOGFONTW* out) const;

private:
    HMODULE module_ = nullptr;
    HWND dlg_ = nullptr;
};

}  // namespace pktest
