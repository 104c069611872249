#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "CatalogueMessage.h"
#include "TestFiles.h"
#include "TextMgr.h"
#include "UiProbe.h"

namespace {

struct Seen {
    std::wstring title;
    std::wstring text;
    bool found = false;
};

// Shows the message on this thread while another thread reads the box and
// presses OK, as a user would.
Seen ShowAndRead(const wchar_t* key, BOOL* result) {
    Seen seen;
    std::thread user([&seen] {
        HWND box = pktest::WaitForWindow(GetCurrentProcessId(), 10000);
        if (!box) return;
        seen.found = true;
        seen.title = pktest::TextOf(box);
        seen.text = pktest::MessageBoxText(box);
        pktest::Click(box, IDOK);
    });
    *result = ShowCatalogueMessage(nullptr, key);
    user.join();
    return seen;
}

class CatalogueMessageTest : public testing::Test {
protected:
    pktest::ScratchDir dir_{L"msgbox"};
    void TearDown() override {
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
    }
};

TEST_F(CatalogueMessageTest, TitleAndTextComeFromTheCatalogue) {
    std::wstring catalog = dir_ / L"PWKMSG.ini";
    pktest::WriteUtf16File(catalog, L"[MAIN]\r\nSTR_MSG_TITLE=Powerkeep\r\n"
                                    L"STR_MSG_ERR_POWERKEEP=First line\\r\\nSecond line\r\n");
    g_pTextMgr = new CTextMgr(catalog.c_str(), L"MAIN");
    BOOL result = FALSE;
    Seen seen = ShowAndRead(L"STR_MSG_ERR_POWERKEEP", &result);
    ASSERT_TRUE(seen.found) << "no message box appeared";
    EXPECT_EQ(seen.title, L"Powerkeep");
    EXPECT_EQ(seen.text, L"First line\r\nSecond line");
    EXPECT_TRUE(result);
}

TEST_F(CatalogueMessageTest, LongTextsArriveWhole) {
    std::wstring catalog = dir_ / L"PWKMSG.ini";
    std::wstring title(300, L't');
    std::wstring text(511, L'm');
    pktest::WriteUtf16File(catalog, L"[MAIN]\r\nSTR_MSG_TITLE=" + title + L"\r\nLONG=" + text +
                                        L"\r\n");
    g_pTextMgr = new CTextMgr(catalog.c_str(), L"MAIN");
    BOOL result = FALSE;
    Seen seen = ShowAndRead(L"LONG", &result);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.text, text);
}

TEST_F(CatalogueMessageTest, WithoutCatalogueTitleAndTextAreEmpty) {
    g_pTextMgr = new CTextMgr(L"", L"MAIN");
    BOOL result = FALSE;
    Seen seen = ShowAndRead(L"STR_MSG_NEED_ADMIN", &result);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, L"");
    EXPECT_EQ(seen.text, L"");
}

}  // namespace
