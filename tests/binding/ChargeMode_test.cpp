/*
 * Checks reading and writing the charge mode, and loading and freeing the driver library, against
 * a simulated driver. A test sets the driver's values through SimDriverInstall, runs GetChargeMode
 * or SetChargeMode, and compares the result, the control word and the log of driver calls. Where
 * no test sets it, the control word is expected to be 0x305, which is mode 1; mode 3 stands for no
 * mode read. The later tests turn to libraries that lack an entry point or are no libraries at
 * all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNVD07C1.h"
#include "ChargeMode.h"
#include "SimDriverInstall.h"

namespace {

using pktest::SimDriverInstall;
using Lines = std::vector<std::string>;

// GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
bool LibraryLoaded(const SimDriverInstall& drv) {
    return GetModuleHandleW(drv.DllPath().c_str()) != nullptr;
}

int ReadMode(BOOL* ok) {
    // No case expects -5, so a call that leaves the mode unwritten shows up.
    int mode = -5;
    *ok = GetChargeMode(&mode);
    return mode;
}

class bindingChargeMode : public testing::Test {
protected:
    SimDriverInstall drv_;
    void TearDown() override {
        // The flag is global and would outlast the preview test, also after a failed assertion.
        // drv_ still exists here, as members are destroyed after TearDown.
        g_nPreviewMode = 0;
        EXPECT_FALSE(LibraryLoaded(drv_)) << "the driver library was left loaded";
    }
};

TEST_F(bindingChargeMode, ReadsTheModeCodeOfTheLowByte) {
    struct Case { DWORD control; BOOL ok; int mode; };
    // Only the low byte counts: 05 is mode 1, 01 is 0 and 04 is 2, so 0x105 and 0xABCDEF05 both
    // read as 1. Any other byte here, such as 06 in 0x306, gives FALSE and mode 3.
    const Case cases[] = {
        {0x305, TRUE, 1},        {0x301, TRUE, 0},       {0x304, TRUE, 2},
        {0xABCDEF05, TRUE, 1},   {0x300, FALSE, 3},      {0x302, FALSE, 3},
        {0x303, FALSE, 3},       {0x306, FALSE, 3},      {0x105, TRUE, 1},
    };
    for (const Case& c : cases) {
        drv_.Set(L"Control", c.control);
        BOOL ok = FALSE;
        int mode = ReadMode(&ok);
        EXPECT_EQ(ok, c.ok) << std::hex << c.control;
        EXPECT_EQ(mode, c.mode) << std::hex << c.control;
        EXPECT_FALSE(LibraryLoaded(drv_));
    }
}

// The write also tells the mode the word held before it (3 for none).
TEST_F(bindingChargeMode, WritesTheModeCodeAndKeepsTheUpperBits) {
    struct Case { DWORD before; int mode; DWORD after; int was; };
    // The low byte alone is replaced: 0xABCDEF04 with mode 0 becomes 0xABCDEF01. Modes other than
    // 1 and 2, here 0, 3, -1 and 7, all write 01. The old mode comes from the word before the
    // write, so 0x3FF tells 3 although the write succeeds.
    const Case cases[] = {
        {0x305, 2, 0x304, 1},   {0x305, 0, 0x301, 1},       {0x305, 1, 0x305, 1},
        {0x301, 1, 0x305, 0},   {0x305, 3, 0x301, 1},       {0x305, -1, 0x301, 1},
        {0x305, 7, 0x301, 1},   {0xABCDEF04, 0, 0xABCDEF01, 2}, {0x3FF, 2, 0x304, 3},
        {0x304, 2, 0x304, 2},   {0x303, 0, 0x301, 3},
    };
    for (const Case& c : cases) {
        drv_.Set(L"Control", c.before);
        int was = -5;
        EXPECT_TRUE(SetChargeMode(c.mode, &was)) << c.mode;
        EXPECT_EQ(drv_.Control(), c.after) << std::hex << c.before << " mode " << c.mode;
        EXPECT_EQ(was, c.was) << std::hex << c.before;
    }
}

TEST_F(bindingChargeMode, LoadsAndFreesOncePerOperation) {
    drv_.ClearLog();
    int mode = 0;
    ASSERT_TRUE(GetChargeMode(&mode));
    EXPECT_EQ(drv_.Log(), (Lines{"load", "GetVersionInfo", "GetPowerkeepInfo",
                                 "GetPowerkeepControl", "unload"}));
    drv_.ClearLog();
    // A write reads the control word first, since it must keep the upper bits: 0x305 is read and
    // 0x304 written, within one load.
    ASSERT_TRUE(SetChargeMode(2));
    EXPECT_EQ(drv_.Log(), (Lines{"load", "GetVersionInfo", "GetPowerkeepInfo",
                                 "GetPowerkeepControl", "SetPowerkeepControl 0x00000304",
                                 "unload"}));
}

TEST_F(bindingChargeMode, VersionGate) {
    struct Case { const wchar_t* version; BOOL ok; };
    // 0x311 is the lowest version let through. 0xFFFFFFFF must pass too, which a signed comparison
    // would refuse as -1.
    const Case cases[] = {{L"0x310", FALSE}, {L"0x311", TRUE}, {L"0x400", TRUE},
                          {L"0", FALSE},     {L"0xFFFFFFFF", TRUE}};
    for (const Case& c : cases) {
        drv_.Set(L"Version", c.version);
        // Set anew in each round, because an accepted version leaves 0x304 behind and the next
        // refusal is checked against 0x305.
        drv_.Set(L"Control", 0x305);
        BOOL ok = FALSE;
        ReadMode(&ok);
        EXPECT_EQ(ok, c.ok) << c.version;
        EXPECT_EQ(SetChargeMode(2), c.ok) << c.version;
        EXPECT_EQ(drv_.Control(), c.ok ? 0x304u : 0x305u) << c.version;
    }
}

TEST_F(bindingChargeMode, SuccessWithoutAVersionIsRefused) {
    drv_.Set(L"SkipVersionWrite", L"1");
    BOOL ok = TRUE;
    EXPECT_EQ(ReadMode(&ok), 3);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SetChargeMode(0));
    EXPECT_EQ(drv_.Control(), 0x305u);
}

TEST_F(bindingChargeMode, FailingEntryPoints) {
    struct Case { const wchar_t* fail; BOOL getOk; BOOL setOk; };
    // Only the last case can read the word and then fails to write it: the get succeeds, the set
    // does not, and the old mode is still told as 1.
    const Case cases[] = {
        {L"GetVersionInfo", FALSE, FALSE},
        {L"GetPowerkeepInfo", FALSE, FALSE},
        {L"GetPowerkeepControl", FALSE, FALSE},
        {L"SetPowerkeepControl", TRUE, FALSE},
    };
    for (const Case& c : cases) {
        drv_.Set(L"Fail", c.fail);
        BOOL ok = FALSE;
        int mode = ReadMode(&ok);
        EXPECT_EQ(ok, c.getOk) << c.fail;
        EXPECT_EQ(mode, c.getOk ? 1 : 3) << c.fail;
        int was = -5;
        EXPECT_EQ(SetChargeMode(0, &was), c.setOk) << c.fail;
        EXPECT_EQ(was, c.getOk ? 1 : 3) << c.fail;  // the word as read, if it was
        EXPECT_FALSE(LibraryLoaded(drv_)) << c.fail;
    }
    // Nothing was written while SetPowerkeepControl failed either.
    EXPECT_EQ(drv_.Control(), 0x305u);
}

TEST_F(bindingChargeMode, PreviewLeavesTheDriverAlone) {
    g_nPreviewMode = 1;
    drv_.ClearLog();
    // Every mode is accepted, even -1, but the old one is told as 3 because no word is read. The
    // empty log below shows that the library is not even loaded.
    for (int mode : {0, 1, 2, 3, -1}) {
        int was = -5;
        EXPECT_TRUE(SetChargeMode(mode, &was));
        EXPECT_EQ(was, 3);
    }
    BOOL ok = TRUE;
    EXPECT_EQ(ReadMode(&ok), 3);
    EXPECT_FALSE(ok);
    EXPECT_EQ(drv_.LogText(), "");
    EXPECT_EQ(drv_.Control(), 0x305u);
}

TEST_F(bindingChargeMode, GarbageFromTheDriverIsNoMode) {
    drv_.Set(L"Garbage", L"1");  // version 0xDEADBEEF passes, control's low byte 0xEF is no mode
    BOOL ok = TRUE;
    EXPECT_EQ(ReadMode(&ok), 3);
    EXPECT_FALSE(ok);
}

// Each variant lacks one entry point; the binding refuses all of them, also
// where the operation would never call the missing one.
class bindingMissingEntryPoint : public testing::TestWithParam<const wchar_t*> {};

TEST_P(bindingMissingEntryPoint, FailsBothOperationsAndFreesTheLibrary) {
    // For GetVersionInfo this names simdriver_no_GetVersionInfo.dll, so a new parameter needs a
    // library of the matching name.
    std::wstring variant = std::wstring(L"simdriver_no_") + GetParam() + L".dll";
    SimDriverInstall drv(variant.c_str());
    BOOL ok = TRUE;
    EXPECT_EQ(ReadMode(&ok), 3);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SetChargeMode(2));
    EXPECT_EQ(drv.Control(), 0x305u);
    EXPECT_FALSE(LibraryLoaded(drv));
    // Loaded and unloaded, but never called.
    EXPECT_EQ(drv.Log(), (Lines{"load", "unload", "load", "unload"}));

    // Used directly, a Load that returns false can still leave the library in the process, so the
    // caller has to call Free after a failure as well. The log was compared above, before this
    // further load.
    CNVD07C1 direct;
    EXPECT_FALSE(direct.Load());
    EXPECT_TRUE(LibraryLoaded(drv));  // stays loaded until Free
    direct.Free();
    EXPECT_FALSE(LibraryLoaded(drv));
}

INSTANTIATE_TEST_SUITE_P(Variants, bindingMissingEntryPoint,
                         testing::Values(L"GetVersionInfo", L"GetPowerkeepInfo",
                                         L"GetPowerkeepControl", L"SetPowerkeepControl"));

TEST(bindingDriverLoad, LoadOnALoadedObjectDoesNothingMore) {
    SimDriverInstall drv;
    CNVD07C1 driver;
    ASSERT_TRUE(driver.Load());
    ASSERT_TRUE(driver.Load());
    // One Free is enough after two Loads: the second took no reference of its own, or the library
    // would still be found below.
    driver.Free();
    EXPECT_FALSE(GetModuleHandleW(drv.DllPath().c_str()));
    EXPECT_EQ(drv.Log(), (Lines{"load", "unload"}));
}

TEST(bindingDriverLoad, NotADriver) {
    pktest::ScratchDir dir(L"notdriver");
    // The key is filled by hand here, as SimDriverInstall would register a working driver.
    pktest::TestRegKey key(pktest::kDriverKey);
    key.SetString(L"InstPath", dir.Path());
    struct Case { const wchar_t* name; std::string bytes; };
    const Case cases[] = {{L"text.dll", "this is not a library\r\n"}, {L"empty.dll", ""}};
    for (const Case& c : cases) {
        pktest::WriteBytesFile(dir / c.name, c.bytes);
        key.SetString(L"DllName", c.name);
        // Starts as 0, a valid mode, so the 3 expected below must have been written by the failing
        // call.
        int mode = 0;
        EXPECT_FALSE(GetChargeMode(&mode)) << c.name;
        EXPECT_EQ(mode, 3);
        EXPECT_FALSE(SetChargeMode(1)) << c.name;
    }
    key.SetString(L"DllName", L"absent.dll");
    EXPECT_FALSE(SetChargeMode(1));
}

}  // namespace
