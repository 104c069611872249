// What a screen reader reads of a window through Active Accessibility: the
// object AccessibleObjectFromWindow gives for it (the system's standard one
// for a window that answers WM_GETOBJECT with nothing), asked for its name,
// role, state and keyboard shortcut. Reads another process's windows, as a
// screen reader does.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <ostream>
#include <string>

namespace pktest {

struct Announced {
    HRESULT got = E_FAIL;  // of AccessibleObjectFromWindow
    std::wstring name;
    LONG role = 0;
    LONG state = 0;
    std::wstring shortcut;  // empty when the object has none
};

// The object of the window's client area (OBJID_CLIENT) or of the whole
// window (OBJID_WINDOW), read as itself (CHILDID_SELF).
Announced AnnouncedOf(HWND window, LONG objectId = OBJID_CLIENT);

// Whether the system's standard objects tell the kinds of button apart: a
// checked radio button of this process's own reads as a checked radio button.
// Wine's give every standard control the generic client role and no checked
// state.
bool StandardObjectsKnowButtons();

void PrintTo(const Announced& a, std::ostream* os);

}  // namespace pktest
