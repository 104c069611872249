/*
 * Opens a window's accessible object, puts the questions to it one by one and copies the answers
 * into a plain value, so no COM pointer or BSTR outlives the call. An answer that fails or has
 * another type leaves its field at the default. The check for button support runs the same reading
 * on a hidden radio button of its own.
 */
#include "Announced.h"

#include <gtest/gtest.h>

namespace pktest {
namespace {

// Takes over the BSTR: copies it by its stored length, so embedded nulls survive, then frees it.
// Null gives an empty string.
std::wstring Take(BSTR text) {
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

}  // namespace

Announced AnnouncedOf(HWND window, LONG objectId) {
    Announced a;
    IAccessible* acc = nullptr;
    // The interface id from the header: the import library's IID_IAccessible
    // is the address of an import, not the id.
    a.got = AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&acc));
    if (FAILED(a.got) || !acc) return a;
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;

    BSTR text = nullptr;
    if (acc->get_accName(self, &text) == S_OK) a.name = Take(text);
    VARIANT v;
    VariantInit(&v);
    // A role can also come as a string, so only VT_I4 is taken; VariantClear then frees whatever
    // came before v is used again.
    if (acc->get_accRole(self, &v) == S_OK && V_VT(&v) == VT_I4) a.role = V_I4(&v);
    VariantClear(&v);
    if (acc->get_accState(self, &v) == S_OK && V_VT(&v) == VT_I4) a.state = V_I4(&v);
    VariantClear(&v);
    text = nullptr;
    if (acc->get_accKeyboardShortcut(self, &text) == S_OK) a.shortcut = Take(text);
    acc->Release();
    return a;
}

bool StandardObjectsKnowButtons() {
    HWND radio = CreateWindowExW(0, L"Button", L"&Probe", WS_POPUP | BS_AUTORADIOBUTTON, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!radio) return false;
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    const Announced a = AnnouncedOf(radio);
    DestroyWindow(radio);
    return a.role == ROLE_SYSTEM_RADIOBUTTON && (a.state & STATE_SYSTEM_CHECKED);
}

void PrintTo(const Announced& a, std::ostream* os) {
    wchar_t role[64] = L"";
    GetRoleTextW(static_cast<DWORD>(a.role), role, ARRAYSIZE(role));
    *os << "{name " << testing::PrintToString(a.name) << ", role " << a.role << " "
        << testing::PrintToString(std::wstring(role)) << ", state 0x" << std::hex << a.state << std::dec
        << ", shortcut " << testing::PrintToString(a.shortcut) << "}";
}

}  // namespace pktest
