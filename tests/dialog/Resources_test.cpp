// The resources of the built PowerkeepMain.exe, read back the way the
// platform reads them: the dialog manager's templates, the shell's icons,
// the version resource and the manifest.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "TestFiles.h"
#include "Version.h"

namespace {

// SUBLANG_DEFAULT is 1 and MAKELANGID shifts it left by ten bits: 1 << 10 is 0x0400. The version
// test meets the same number as its translation language.
const WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);  // 0x0400
const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

std::wstring ProgramPath() { return pktest::ExeDir() + L"PowerkeepMain.exe"; }

// The program's image mapped as data: nothing of it runs. (Suite names of
// this folder start with "dialog", which is what ctest -R dialog selects.)
class dialogResources : public testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, which is why it checks
    // the handle before freeing it.
    void SetUp() override {
        module_ = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module_) << "PowerkeepMain.exe is not built";
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

    // Returns a copy of the resource, so callers need not care how long the mapping lives. A
    // resource that is not found gives an empty vector, which callers must rule out before they
    // read from it.
    std::vector<BYTE> Bytes(LPCWSTR type, WORD id, WORD lang) {
        HRSRC res = FindResourceExW(module_, type, MAKEINTRESOURCEW(id), lang);
        if (!res) return {};
        HGLOBAL loaded = LoadResource(module_, res);
        const BYTE* p = static_cast<const BYTE*>(LockResource(loaded));
        return std::vector<BYTE>(p, p + SizeofResource(module_, res));
    }

    HMODULE module_ = nullptr;
};

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR lp) {
    auto* names = reinterpret_cast<std::set<WORD>*>(lp);
    // A resource named by a string has no number to record. It goes in as 0xFFFF, which no
    // expected set contains, so it shows up as a mismatch instead of being lost.
    names->insert(IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) : 0xFFFF);
    // TRUE keeps the enumeration going; FALSE would end it after the first name.
    return TRUE;
}

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR lp) {
    reinterpret_cast<std::set<WORD>*>(lp)->insert(lang);
    return TRUE;
}

struct ResourceSet {
    LPCWSTR type;
    const char* typeName;
    std::set<WORD> ids;
    WORD lang;
};

// Compares whole sets, so an additional resource of a listed type fails just as a missing one
// does. Icon images 1 to 3 belong to group 101 and image 4 to group 102, as the icon table further
// down spells out.
TEST_F(dialogResources, IdsAndLanguages) {
    const ResourceSet kSets[] = {
        {RT_DIALOG, "dialog", {101, 102}, kNeutral},
        {RT_GROUP_ICON, "icon group", {101, 102}, kNeutral},
        {RT_ICON, "icon", {1, 2, 3, 4}, kNeutral},
        {RT_VERSION, "version", {1}, kNeutral},
        {RT_MANIFEST, "manifest", {1}, kEnglishUs},
    };
    for (const ResourceSet& s : kSets) {
        SCOPED_TRACE(s.typeName);
        std::set<WORD> ids;
        // The callback can't capture anything, so the address of the local set travels through the
        // LONG_PTR parameter and is cast back inside it.
        EnumResourceNamesW(module_, s.type, AddName, reinterpret_cast<LONG_PTR>(&ids));
        EXPECT_EQ(ids, s.ids);
        for (WORD id : s.ids) {
            std::set<WORD> langs;
            EnumResourceLanguagesW(module_, s.type, MAKEINTRESOURCEW(id), AddLanguage,
                                   reinterpret_cast<LONG_PTR>(&langs));
            // Equality with a one-element set also rejects a second translation of the same
            // resource.
            EXPECT_EQ(langs, std::set<WORD>{s.lang}) << "id " << id;
        }
    }
}

// ---------------------------------------------------------------- templates

// Raw numbers on purpose: these rows pin the bytes the resource script must
// compile to (ids, classes, styles), whatever names the script spells them with.
const WORD kButton = 0x0080;
// Window classes by their predefined ordinals. In the template they follow a 0xFFFF marker, so the
// reader returns them as NameOrId::Id.
const WORD kStatic = 0x0082;

// One expected control, with position and size in dialog units, not pixels. That is why the icon's
// row says 20 x 20 although its image is 60 x 30 pixels.
struct ControlRow {
    DWORD id;
    WORD cls;
    const wchar_t* text;  // null: the icon given by number
    short x, y, cx, cy;
    DWORD style;
};

// The controls are listed in template order, which the platform also uses for tabbing and for
// radio groups. Reordering rows here therefore means expecting a different keyboard behaviour.
struct TemplateCase {
    WORD id;
    short cx, cy;
    std::vector<ControlRow> controls;
};

// The first radio of each layout has style 0x50032009, the others 0x50002009. The difference,
// 0x00030000, is WS_GROUP and WS_TABSTOP: the first radio opens the group and takes the tab stop.
// The control after the last radio carries WS_GROUP again and so closes the group.
const TemplateCase kTemplates[] = {
    {101, 298, 234, {
        {IDCANCEL, kButton, L"IDCANCEL", 180, 204, 114, 24, 0x50010001},
        {1001, kStatic, L"IDC_LBL_DESC", 6, 6, 288, 30, 0x50020000},
        {1003, kStatic, L"IDC_LBL_PORTHEAD", 6, 36, 12, 30, 0x50020000},
        {1007, kStatic, nullptr, 24, 36, 20, 20, 0x50020803},
        {1002, kStatic, L"IDC_LBL_PORT", 72, 36, 222, 30, 0x50020000},
        {3000, kButton, L"IDC_RADIO_DISABLE", 6, 73, 288, 24, 0x50032009},
        {3001, kButton, L"IDC_RADIO_ENABLE_ONLY_AC", 6, 102, 288, 24, 0x50002009},
        {3002, kButton, L"IDC_RADIO_ENABLE_AC_BATT", 6, 132, 288, 24, 0x50002009},
        {1004, kStatic, L"IDC_LBL_NO_AC_DESC", 6, 162, 288, 36, 0x50020000},
        {1005, kButton, L"IDC_BUTTON_CHANGE", 6, 204, 150, 24, 0x50030000},
    }},
    {102, 298, 169, {
        {IDCANCEL, kButton, L"IDCANCEL", 180, 138, 114, 24, 0x50010001},
        {1001, kStatic, L"IDC_LBL_DESC", 6, 6, 288, 30, 0x50020000},
        {1003, kStatic, L"IDC_LBL_PORTHEAD", 6, 36, 12, 30, 0x50020000},
        {1007, kStatic, nullptr, 24, 36, 20, 20, 0x50020803},
        {1002, kStatic, L"IDC_LBL_PORT", 72, 36, 222, 30, 0x50020000},
        {2000, kButton, L"IDC_RADIO_DISABLE", 6, 73, 288, 24, 0x50032009},
        {2001, kButton, L"IDC_RADIO_ENABLE", 6, 102, 288, 24, 0x50002009},
        {1005, kButton, L"IDC_BUTTON_CHANGE", 6, 138, 150, 24, 0x50030000},
    }},
};

TEST_F(dialogResources, TemplatesAsTheDialogManagerReadsThem) {
    using pktest::NameOrId;
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE("template " + std::to_string(c.id));
        std::vector<BYTE> bytes = Bytes(RT_DIALOG, c.id, kNeutral);
        // An empty vector means the template was not found; stopping here gives a clearer failure
        // than a parse error over no bytes.
        ASSERT_FALSE(bytes.empty());
        pktest::DialogTemplateEx t;
        std::string error;
        ASSERT_TRUE(pktest::ParseDialogTemplateEx(bytes.data(), bytes.size(), &t, &error)) << error;

        // Version 1 followed by 0xFFFF is what marks the extended format. The older DLGTEMPLATE
        // begins directly with its style, so all later fields would be read from the wrong places.
        EXPECT_EQ(t.version, 1);
        EXPECT_EQ(t.signature, 0xFFFF);
        EXPECT_EQ(t.helpId, 0u);
        EXPECT_EQ(t.exStyle, 0u);
        EXPECT_EQ(t.style, 0x80C808C8u) << std::hex << "style 0x" << t.style;
        EXPECT_EQ(t.x, 0);
        EXPECT_EQ(t.y, 0);
        EXPECT_EQ(t.cx, c.cx);
        EXPECT_EQ(t.cy, c.cy);
        EXPECT_EQ(t.menu, NameOrId::None());
        EXPECT_EQ(t.windowClass, NameOrId::None());
        // The stored title and control texts are catalogue keys, not words for the user. The
        // dialog run tests check that the running program shows the catalogue's text for them.
        EXPECT_EQ(t.title, NameOrId::Name(L"IDD_MAINDLG"));
        // The parser fills the font fields only if the style has DS_SETFONT (0x40). The expected
        // style 0x80C808C8 includes it, since its low byte 0xC8 is 0x80 + 0x40 + 0x08.
        EXPECT_EQ(t.pointSize, 8);
        EXPECT_EQ(t.weight, 400);
        EXPECT_EQ(t.italic, 0);
        EXPECT_EQ(t.charset, 1);
        EXPECT_EQ(t.face, L"MS Shell Dlg");
        // The first count comes from the header, the second from the items really read. Both must
        // match before the loop uses one index for the two lists.
        ASSERT_EQ(t.itemCount, c.controls.size());
        ASSERT_EQ(t.items.size(), c.controls.size());
        for (size_t i = 0; i < c.controls.size(); ++i) {
            const ControlRow& want = c.controls[i];
            const pktest::DialogItemEx& got = t.items[i];
            SCOPED_TRACE("control #" + std::to_string(i + 1) + ", id " + std::to_string(want.id));
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.windowClass, NameOrId::Id(want.cls));
            // A row without text is the icon control, whose title field holds the number of icon
            // group 102 instead of a string.
            EXPECT_EQ(got.title, want.text ? NameOrId::Name(want.text) : NameOrId::Id(102));
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
            EXPECT_EQ(got.style, want.style) << std::hex << "style 0x" << got.style;
            EXPECT_EQ(got.helpId, 0u);
            EXPECT_EQ(got.exStyle, 0u);
            EXPECT_EQ(got.extraBytes, 0);
        }
        // Nothing follows the last control.
        EXPECT_EQ(t.bytesRead, bytes.size());
    }
}

// -------------------------------------------------------------------- icons

#pragma pack(push, 2)
struct GroupIconDir {
    // The group header takes 6 bytes, and the entries follow it directly.
    WORD reserved, type, count;
};
// Two-byte packing keeps an entry at its stored 14 bytes. With default alignment the DWORD would
// pad the struct to 16, and the second and later entries would be read from the wrong offsets.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The byte count is header, colour rows and mask rows together. For 60 x 30 that is 40 + 60 * 30 *
// 4 + 8 * 30 = 40 + 7200 + 240 = 7480.
struct IconRow {
    WORD imageId;
    int width, height;
    DWORD bytes;
};

struct IconGroupCase {
    WORD group;
    std::vector<IconRow> images;
};

const IconGroupCase kIconGroups[] = {
    {101, {{1, 48, 48, 9640}, {2, 32, 32, 4264}, {3, 16, 16, 1128}}},
    {102, {{4, 60, 30, 7480}}},
};

TEST_F(dialogResources, IconGroupsAndImages) {
    for (const IconGroupCase& g : kIconGroups) {
        SCOPED_TRACE("icon group " + std::to_string(g.group));
        std::vector<BYTE> dir = Bytes(RT_GROUP_ICON, g.group, kNeutral);
        // With the packed sizes, group 101 must be 6 + 3 * 14 = 48 bytes and group 102 must be 6 +
        // 14 = 20. Asserting this first keeps the casts below inside the buffer.
        ASSERT_EQ(dir.size(), sizeof(GroupIconDir) + g.images.size() * sizeof(GroupIconEntry));
        const auto* head = reinterpret_cast<const GroupIconDir*>(dir.data());
        EXPECT_EQ(head->reserved, 0);
        EXPECT_EQ(head->type, 1);
        ASSERT_EQ(head->count, g.images.size());
        const auto* entries = reinterpret_cast<const GroupIconEntry*>(head + 1);
        for (size_t i = 0; i < g.images.size(); ++i) {
            const IconRow& want = g.images[i];
            const GroupIconEntry& e = entries[i];
            SCOPED_TRACE("image " + std::to_string(want.imageId));
            EXPECT_EQ(e.id, want.imageId);
            // The directory stores width and height in one byte each, enough for the sizes
            // expected here.
            EXPECT_EQ(e.width, want.width);
            EXPECT_EQ(e.height, want.height);
            EXPECT_EQ(e.colours, 0);
            EXPECT_EQ(e.planes, 1);
            EXPECT_EQ(e.bitCount, 32);
            EXPECT_EQ(e.bytes, want.bytes);

            std::vector<BYTE> image = Bytes(RT_ICON, want.imageId, kNeutral);
            // The exact size has to hold before the pixel loop, which computes its offsets from
            // the expected width and height and does no bounds checks of its own.
            ASSERT_EQ(image.size(), want.bytes);
            BITMAPINFOHEADER bih;
            memcpy(&bih, image.data(), sizeof(bih));
            EXPECT_EQ(bih.biSize, sizeof(BITMAPINFOHEADER)) << "a PNG image or another header";
            EXPECT_EQ(bih.biWidth, want.width);
            // An icon's header counts both bitmaps in its height, so the 60 x 30 image states 60
            // rows.
            EXPECT_EQ(bih.biHeight, 2 * want.height) << "colour rows and mask rows";
            EXPECT_EQ(bih.biPlanes, 1);
            EXPECT_EQ(bih.biBitCount, 32);
            EXPECT_EQ(bih.biCompression, static_cast<DWORD>(BI_RGB));

            // The colour rows carry a real alpha channel (clear background,
            // opaque picture, soft edges) and the mask hides what alpha hides.
            const BYTE* bgra = image.data() + sizeof(bih);
            // The mask starts right after the colour rows, which need no padding because four
            // bytes per pixel already end on a DWORD boundary.
            const BYTE* mask = bgra + 4 * want.width * want.height;
            // Mask rows hold one bit per pixel, padded to whole DWORDs: 60 pixels give (60 + 31) /
            // 32 = 2 DWORDs, 8 bytes.
            const int maskStride = ((want.width + 31) / 32) * 4;
            int clear = 0, opaque = 0, soft = 0, maskMismatch = 0;
            for (int y = 0; y < want.height; ++y) {
                for (int x = 0; x < want.width; ++x) {
                    BYTE a = bgra[4 * (y * want.width + x) + 3];
                    (a == 0 ? clear : a == 255 ? opaque : soft)++;
                    // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, bit
                    // 0x80 >> 2 = 0x20. Colour and mask rows are stored in the same vertical
                    // order, so one y serves both.
                    bool masked = mask[y * maskStride + x / 8] & (0x80 >> (x % 8));
                    // Half opacity is the dividing line: alpha 127 must be masked out, alpha 128
                    // must not.
                    if (masked != (a < 128)) ++maskMismatch;
                }
            }
            EXPECT_GT(clear, 0);
            EXPECT_GT(opaque, 0);
            EXPECT_GT(soft, 0) << "no anti-aliased edge";
            EXPECT_EQ(maskMismatch, 0);
        }
    }
}

// The platform builds each icon from the image that fits the size asked
// for; size 0 (what a real-size icon control asks for) gives the image's own.
TEST_F(dialogResources, IconsLoadAtTheirSizes) {
    struct LoadCase {
        WORD group;
        int askX, askY;
        int cx, cy;
    };
    const LoadCase kLoads[] = {
        {101, 48, 48, 48, 48}, {101, 32, 32, 32, 32}, {101, 16, 16, 16, 16},
        {102, 0, 0, 60, 30},
    };
    for (const LoadCase& c : kLoads) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " asked at " + std::to_string(c.askX));
        // Without LR_DEFAULTSIZE a requested size of 0 means the resource's own size, which the
        // 102 row depends on. Without LR_SHARED the icon belongs to the test, which destroys it
        // below.
        HICON icon = static_cast<HICON>(
            LoadImageW(module_, MAKEINTRESOURCEW(c.group), IMAGE_ICON, c.askX, c.askY, 0));
        ASSERT_TRUE(icon);
        ICONINFO info = {};
        // GetIconInfo makes new colour and mask bitmaps for the caller, so both are deleted along
        // with the icon. The colour bitmap has the icon's real height, not the doubled one of the
        // stored header.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm = {};
        GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, c.cx);
        EXPECT_EQ(bm.bmHeight, c.cy);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// ------------------------------------------------------------------ version

TEST_F(dialogResources, VersionFixedInfoAndStrings) {
    std::wstring path = ProgramPath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    // The pointers that VerQueryValueW returns below point into this buffer, so it has to stay
    // alive and unresized until the end of the test.
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD versionMs = MAKELONG(PK_VERSION_MINOR, PK_VERSION_MAJOR);
    const DWORD versionLs = MAKELONG(PK_VERSION_BUILD, PK_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, versionMs);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLs);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMs);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLs);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x17u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 0x4u);
    EXPECT_EQ(fixed->dwFileType, 0x1u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &len));
    // The length is in bytes: one entry is a language word and a code page word.
    ASSERT_EQ(len, 4u) << "one translation entry";
    EXPECT_EQ(translation[0], 0x0400);
    // Code page 1200 is 0x04B0. Together with language 0x0400 it forms the block name 040004b0
    // used in the string queries below, so the two must change together.
    EXPECT_EQ(translation[1], 1200);

    // Writing L"" in front of the version macro joins the two literals into one wide string, even
    // if the macro's own literal is a plain one.
    const std::map<std::wstring, std::wstring> kStrings = {
        {L"CompanyName", L"Norvale"},
        {L"FileDescription", L"Powerkeep Main - Powerkeep"},
        {L"FileVersion", L"" PK_VERSION_RC_TEXT},
        {L"InternalName", L"Powerkeep"},
        {L"LegalCopyright", L"Copyright (C) Norvale"},
        {L"OriginalFilename", L"PowerkeepMain.exe"},
        {L"ProductName", L"Powerkeep"},
        {L"ProductVersion", L"" PK_VERSION_RC_TEXT},
    };
    for (const auto& kv : kStrings) {
        std::wstring query = L"\\StringFileInfo\\040004b0\\" + kv.first;
        wchar_t* value = nullptr;
        // The assertion stops before a string that was not found leaves value null for the
        // comparison below.
        ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value),
                                   &len))
            << testing::PrintToString(kv.first);
        EXPECT_EQ(std::wstring(value), kv.second);
    }
}

// ----------------------------------------------------------------- manifest

// The attributes of every element with this tag, in document order.
std::vector<std::map<std::string, std::string>> Elements(const std::string& xml,
                                                         const std::string& tag) {
    // A plain text scan, enough for this manifest but not a general XML reader. It expects
    // attribute values in double quotes, no spaces around the equals sign and no '>' inside a
    // value.
    std::vector<std::map<std::string, std::string>> found;
    const std::string open = "<" + tag;
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        char next = xml[at + open.size()];
        // The tag name must end here; otherwise the match is just the beginning of a longer tag
        // name and is passed over.
        if (next != ' ' && next != '>' && next != '/' && next != '\r' && next != '\n') continue;
        size_t end = xml.find('>', at);
        std::string body = xml.substr(at + open.size(), end - at - open.size());
        std::map<std::string, std::string> attrs;
        for (size_t eq = body.find('='); eq != std::string::npos; eq = body.find('=', eq + 1)) {
            size_t nameEnd = eq;
            // The name runs from the last blank before the equals sign up to that sign. In the
            // body ' type="win32"' the sign is at 5 and the blank at 0, so the name is characters
            // 1 to 4; the quotes at 6 and 12 enclose the value.
            size_t nameStart = body.find_last_of(" \t\r\n", nameEnd - 1) + 1;
            size_t q1 = body.find('"', eq);
            size_t q2 = body.find('"', q1 + 1);
            attrs[body.substr(nameStart, nameEnd - nameStart)] = body.substr(q1 + 1, q2 - q1 - 1);
            // Continuing from the closing quote keeps an equals sign inside a value from being
            // taken for another attribute.
            eq = q2;
        }
        found.push_back(attrs);
    }
    return found;
}

TEST_F(dialogResources, Manifest) {
    std::vector<BYTE> bytes = Bytes(RT_MANIFEST, 1, kEnglishUs);
    ASSERT_FALSE(bytes.empty());
    std::string xml(bytes.begin(), bytes.end());
    using Attrs = std::map<std::string, std::string>;

    auto identities = Elements(xml, "assemblyIdentity");
    ASSERT_EQ(identities.size(), 2u) << xml;
    // Document order puts the program's own identity first and the one it depends on second.
    // Comparing whole maps ignores the order of attributes but fails on a missing, additional or
    // changed one.
    EXPECT_EQ(identities[0], (Attrs{{"version", "1.0.0.0"},
                                    {"processorArchitecture", "*"},
                                    {"name", "PowerkeepMain.exe"},
                                    {"type", "win32"}}));
    EXPECT_EQ(identities[1], (Attrs{{"type", "win32"},
                                    {"name", "Microsoft.Windows.Common-Controls"},
                                    {"version", "6.0.0.0"},
                                    {"processorArchitecture", "*"},
                                    {"publicKeyToken", "6595b64144ccf1df"},
                                    {"language", "*"}}));
    EXPECT_NE(xml.find("<description>PowerkeepMain.exe</description>"), std::string::npos);
    // Together with the two identities above, this pins the common controls as the sole
    // dependency.
    EXPECT_EQ(Elements(xml, "dependency").size(), 1u);
    auto levels = Elements(xml, "requestedExecutionLevel");
    // The count is asserted before the first element is used, since an empty vector has no element
    // 0.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0], (Attrs{{"level", "requireAdministrator"}})) << "no uiAccess either";
}

}  // namespace
