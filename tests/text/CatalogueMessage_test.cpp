/*
 * Checks the message box that ShowCatalogueMessage opens by reading it from the screen. Each test
 * writes a catalogue or names none, puts a text manager for it in the global g_pTextMgr, and lets
 * the user thread read and close the box.
 */
#include <gtest/gtest.h>

#include <string>

#include "CatalogueMessage.h"
#include "TestFiles.h"
#include "TextMgr.h"
#include "UserThread.h"

namespace {

// Shows the message on this thread while the user reads the box and
// presses OK.
pktest::SeenBox ShowAndRead(const wchar_t* key, BOOL* result) {
    auto boxes = pktest::PressOkOnEveryBox([&] { *result = ShowCatalogueMessage(nullptr, key); });
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? pktest::SeenBox{L"(no box)", L"(no box)", nullptr} : boxes.front();
}

class textCatalogueMessage : public testing::Test {
protected:
    pktest::ScratchDir dir_{L"msgbox"};
    void TearDown() override {
        // The manager is global, so it is removed here to keep one test's catalogue out of the
        // next.
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
    }
};

TEST_F(textCatalogueMessage, TitleAndTextComeFromTheCatalogue) {
    std::wstring catalog = dir_ / L"PWKMSG.ini";
    // The catalogue holds the four characters \r\n as text; the box must show a real line break.
    pktest::WriteUtf16File(catalog, L"[MAIN]\r\nSTR_MSG_TITLE=Powerkeep\r\n"
                                    L"STR_MSG_ERR_POWERKEEP=First line\\r\\nSecond line\r\n");
    g_pTextMgr = new CTextMgr(catalog.c_str(), L"MAIN");
    BOOL result = FALSE;
    pktest::SeenBox seen = ShowAndRead(L"STR_MSG_ERR_POWERKEEP", &result);
    EXPECT_EQ(seen.title, L"Powerkeep");
    EXPECT_EQ(seen.text, L"First line\r\nSecond line");
    EXPECT_TRUE(result);
}

// 511 characters is the longest value the text manager returns. Title and text come through its
// single buffer, so a title not copied before the text is fetched would show up here as the wrong
// title.
TEST_F(textCatalogueMessage, LongTextsArriveWhole) {
    std::wstring catalog = dir_ / L"PWKMSG.ini";
    std::wstring title(300, L't');
    std::wstring text(511, L'm');
    pktest::WriteUtf16File(catalog, L"[MAIN]\r\nSTR_MSG_TITLE=" + title + L"\r\nLONG=" + text +
                                        L"\r\n");
    g_pTextMgr = new CTextMgr(catalog.c_str(), L"MAIN");
    BOOL result = FALSE;
    pktest::SeenBox seen = ShowAndRead(L"LONG", &result);
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.text, text);
}

// A null caption would make Windows show its own default title, so the empty title also proves
// that a string was passed.
TEST_F(textCatalogueMessage, WithoutCatalogueTitleAndTextAreEmpty) {
    g_pTextMgr = new CTextMgr(L"", L"MAIN");
    BOOL result = FALSE;
    pktest::SeenBox seen = ShowAndRead(L"STR_MSG_NEED_ADMIN", &result);
    EXPECT_EQ(seen.title, L"");
    EXPECT_EQ(seen.text, L"");
}

}  // namespace
