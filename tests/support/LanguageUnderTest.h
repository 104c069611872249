// The system language a run is meant to have (ctest sets PK_EXPECT_LANGID
// with LC_ALL; English without it) and the catalogue folder it must get.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "ShippedLang.h"
#include "TestFiles.h"

namespace pktest {

struct LanguageUnderTest {
    LANGID id = 0;
    std::wstring folder;
    std::wstring catalogue;  // the shipped PWKMSG.ini of that folder
};

// Fails the test when the system does not run in the expected language.
inline LanguageUnderTest CurrentLanguage() {
    LanguageUnderTest lang;
    lang.id = ExpectedLangId() ? ExpectedLangId() : 0x0409;
    EXPECT_EQ(GetSystemDefaultLangID(), lang.id) << "LC_ALL did not give the expected language";
    lang.folder = pkcat::FolderForLanguage(lang.id);
    // A language we do not ship (Hindi, for the UTF-8 code page) gets the
    // map's default folder.
    if (lang.folder.empty()) lang.folder = pkcat::ReadW(pkcat::MapPath(), L"Folder", L"Default");
    EXPECT_FALSE(lang.folder.empty()) << "no catalogue for language " << lang.id;
    lang.catalogue = pkcat::CataloguePath(lang.folder);
    return lang;
}

}  // namespace pktest
