// The dialog procedures in this process, on the templates of the built
// program: what cannot be seen from outside, the system menu and the result
// the dialog hands back to its caller. Preview mode keeps the driver out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChargeMode.h"
#include "DialogInput.h"
#include "MainDlg.h"
#include "TestFiles.h"
#include "TextMgr.h"
#include "UiProbe.h"
#include "UserThread.h"
#include "resource.h"

namespace {

struct Layout {
    const char* name;
    WORD templateId;
    DLGPROC proc;
};

const Layout kLayouts[] = {
    {"three-choice", IDD_MAINDLG_THREE, ThreeChoiceDlgProc},
    {"two-choice", IDD_MAINDLG_TWO, TwoChoiceDlgProc},
};

// The program's templates, a text manager over a catalogue of the test's
// own (or none), preview mode on.
class dialogInProcess : public testing::Test {
protected:
    void SetUp() override {
        g_nPreviewMode = 1;
        module_ = LoadLibraryExW((pktest::ExeDir() + L"PowerkeepMain.exe").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module_) << "PowerkeepMain.exe is not built";
    }
    void TearDown() override {
        UseCatalogue(nullptr);
        if (module_) FreeLibrary(module_);
    }

    // body: the text of PWKMSG.ini; null for no catalogue at all.
    void UseCatalogue(const wchar_t* body) {
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
        if (!body) return;
        // A new file each time: the INI reader may keep what it read of one.
        std::wstring path = dir_ / (L"PWKMSG" + std::to_wstring(++files_) + L".ini");
        if (*body) pktest::WriteUtf16File(path, body);
        g_pTextMgr = new CTextMgr(*body ? path.c_str() : L"", L"MAIN");
    }

    pktest::ScratchDir dir_{L"dlg"};
    int files_ = 0;
    HMODULE module_ = nullptr;
};

// Command ids of the system menu, in order.
std::vector<UINT> MenuIds(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

// The About entry is appended, last and without a separator, only for a
// text that is not empty; a whole catalogue value (511 characters) is kept.
TEST_F(dialogInProcess, AboutEntryInTheSystemMenu) {
    const std::wstring longText(511, L'a');
    struct MenuCase {
        const char* name;
        std::wstring catalogue;  // empty: no catalogue
        const wchar_t* entry;    // null: no entry expected
    };
    const MenuCase kCases[] = {
        {"text", L"[MAIN]\r\nIDM_ABOUT=&About Powerkeep...\r\n", L"&About Powerkeep..."},
        {"whole long text", L"[MAIN]\r\nIDM_ABOUT=" + longText + L"\r\n", longText.c_str()},
        {"empty text", L"[MAIN]\r\nIDM_ABOUT=\r\n", nullptr},
        {"no key", L"[MAIN]\r\nIDD_MAINDLG=x\r\n", nullptr},
        {"no catalogue", L"", nullptr},
    };
    for (const Layout& layout : kLayouts) {
        // The menu's own items, from a dialog that adds nothing.
        UseCatalogue(L"");
        HWND plain = CreateDialogParamW(module_, MAKEINTRESOURCEW(layout.templateId), nullptr,
                                        layout.proc, 0);
        ASSERT_TRUE(plain);
        const std::vector<UINT> own = MenuIds(GetSystemMenu(plain, FALSE));
        DestroyWindow(plain);
        ASSERT_FALSE(own.empty());

        for (const MenuCase& c : kCases) {
            SCOPED_TRACE(std::string(layout.name) + ", " + c.name);
            UseCatalogue(c.catalogue.c_str());
            HWND dlg = CreateDialogParamW(module_, MAKEINTRESOURCEW(layout.templateId), nullptr,
                                          layout.proc, 0);
            ASSERT_TRUE(dlg);
            HMENU menu = GetSystemMenu(dlg, FALSE);
            std::vector<UINT> ids = MenuIds(menu);
            std::vector<UINT> expected = own;
            if (c.entry) expected.push_back(IDM_ABOUT);
            EXPECT_EQ(ids, expected);
            if (c.entry) {
                wchar_t text[1024] = L"";
                GetMenuStringW(menu, IDM_ABOUT, text, ARRAYSIZE(text), MF_BYCOMMAND);
                EXPECT_EQ(std::wstring(text), c.entry);
                MENUITEMINFOW info = {};
                info.cbSize = sizeof(info);
                info.fMask = MIIM_FTYPE;
                GetMenuItemInfoW(menu, IDM_ABOUT, FALSE, &info);
                EXPECT_EQ(info.fType, static_cast<UINT>(MFT_STRING));
            }
            DestroyWindow(dlg);
        }
    }
}

// The program icon, at the large icon size, becomes the icon of the dialog's
// window class. (This test program carries the program's resources too.)
TEST_F(dialogInProcess, ClassIconIsTheProgramIcon) {
    UseCatalogue(L"");
    const HICON programIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_POWERKEEP));
    ASSERT_TRUE(programIcon);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        HWND dlg = CreateDialogParamW(module_, MAKEINTRESOURCEW(layout.templateId), nullptr,
                                      layout.proc, 0);
        ASSERT_TRUE(dlg);
        HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(dlg, GCLP_HICON));
        EXPECT_EQ(icon, programIcon);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm = {};
        GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(bm.bmHeight, GetSystemMetrics(SM_CYICON));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        // Cleared again, so that the next layout has to set it itself.
        SetClassLongPtrW(dlg, GCLP_HICON, 0);
        DestroyWindow(dlg);
    }
}

// What DialogBoxParamW hands back: the id of the command that ended it.
TEST_F(dialogInProcess, ResultIsTheCommandThatEndedIt) {
    UseCatalogue(L"[MAIN]\r\nSTR_MSG_FINISH_CHANGESETTING=done\r\n");
    enum class End { kOk, kCancel, kChange };
    struct ResultCase {
        const char* name;
        End end;
        INT_PTR result;
    };
    const ResultCase kCases[] = {
        {"IDOK", End::kOk, IDOK},
        {"IDCANCEL", End::kCancel, IDCANCEL},
        {"Change", End::kChange, IDC_BUTTON_CHANGE},
    };
    for (const Layout& layout : kLayouts) {
        for (const ResultCase& c : kCases) {
            SCOPED_TRACE(std::string(layout.name) + ", " + c.name);
            std::vector<std::wstring> boxes;
            INT_PTR result = 0;
            // The user answers the dialog, and the message Change brings.
            auto answer = [&](HWND w) {
                if (!GetDlgItem(w, IDC_BUTTON_CHANGE)) {
                    boxes.push_back(pktest::ReadAndPressOk(w).text);
                    return;
                }
                switch (c.end) {
                case End::kOk:
                    PostMessageW(w, WM_COMMAND, IDOK, 0);
                    break;
                case End::kCancel:
                    pktest::Click(w, IDCANCEL);
                    break;
                case End::kChange:
                    pktest::ClickNow(w, layout.templateId == IDD_MAINDLG_THREE ? IDC_RADIO3_DISABLE
                                                                              : IDC_RADIO2_DISABLE);
                    pktest::Click(w, IDC_BUTTON_CHANGE);
                    break;
                }
            };
            pktest::RunWithUser([&] {
                result = DialogBoxParamW(module_, MAKEINTRESOURCEW(layout.templateId), nullptr,
                                         layout.proc, 0);
            }, answer);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(boxes, c.end == End::kChange ? std::vector<std::wstring>{L"done"}
                                                   : std::vector<std::wstring>{});
        }
    }
}

}  // namespace
