// The injector on a module of its own: calls counted and recorded in order
// with their paths, the armed ones failed as Windows fails them, the others
// passed through, in both build trees (the 32-bit hooks are stdcall: a wrong
// convention corrupts the caller's stack at the first hooked call).
#include "FaultInject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Attributes = DWORD (*)(LPCWSTR);
using OpenKey = LSTATUS (*)(LPCWSTR);
using Allocate = bool (*)();

// Loads the probe module and hooks its imports for each test, so a call made through one of the
// three export pointers reaches the injector first. Calls that the test code makes itself, such as
// SetLastError, do not go through the probe's imports.
class FaultInject : public ::testing::Test {
protected:
    void SetUp() override {
        probe_ = LoadLibraryW(L"faultinject_probe.dll");
        ASSERT_NE(probe_, nullptr);
        attributes_ = reinterpret_cast<Attributes>(Export("ProbeAttributes"));
        openKey_ = reinterpret_cast<OpenKey>(Export("ProbeOpenKey"));
        allocate_ = reinterpret_cast<Allocate>(Export("ProbeAllocate"));
        ASSERT_TRUE(attributes_ && openKey_ && allocate_);
        EXPECT_GE(FaultHookModule(probe_), 4);  // GetFileAttributesW, RegOpenKeyExW, RegCloseKey, malloc
        // Clears the record once the hooks are in, so each test counts its calls from zero.
        FaultReset();
    }
    // The hooks come off while the module is still loaded, and the reset keeps armed failures from
    // reaching the next test.
    void TearDown() override {
        FaultUnhookModule(probe_);
        FaultReset();
        FreeLibrary(probe_);
    }
    void* Export(const char* name) { return reinterpret_cast<void*>(GetProcAddress(probe_, name)); }
    HMODULE probe_ = nullptr;
    Attributes attributes_ = nullptr;
    OpenKey openKey_ = nullptr;
    Allocate allocate_ = nullptr;
};

TEST_F(FaultInject, RecordsEachCallInOrderWithItsPath) {
    EXPECT_NE(attributes_(L"C:\\windows"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(openKey_(L"Software"), ERROR_SUCCESS);
    // The folder is missing, so Windows itself fails this call with INVALID_FILE_ATTRIBUTES, which
    // is not 0. The record must still say failed is false, as the injector did not cause it.
    EXPECT_NE(attributes_(L"C:\\no such folder"), 0u);
    ASSERT_EQ(FaultCallCount(), 4u);
    const char* names[] = {"GetFileAttributesW", "RegOpenKeyExW", "RegCloseKey", "GetFileAttributesW"};
    // RegCloseKey takes a handle and no path, so its entry is empty. ProbeOpenKey makes that call
    // after a successful open, which is why three probe calls give four records.
    const wchar_t* paths[] = {L"C:\\windows", L"Software", L"", L"C:\\no such folder"};
    const unsigned occurrences[] = {1, 1, 1, 2};
    for (size_t i = 0; i < 4; ++i) {
        FaultCall call = FaultCallAt(i);
        EXPECT_STREQ(call.function, names[i]) << i;
        EXPECT_STREQ(call.path, paths[i]) << i;
        EXPECT_EQ(call.occurrence, occurrences[i]) << i;
        EXPECT_FALSE(call.failed) << i;
    }
}

TEST_F(FaultInject, FailsTheArmedOccurrenceOnlyWithItsError) {
    ASSERT_TRUE(FaultArm("GetFileAttributesW", 2, ERROR_ACCESS_DENIED));
    EXPECT_NE(attributes_(L"C:\\windows"), INVALID_FILE_ATTRIBUTES);
    // Clears the last error so that the code read below can only come from the injected failure.
    SetLastError(0);
    EXPECT_EQ(attributes_(L"C:\\windows"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_NE(attributes_(L"C:\\windows"), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(FaultCallCount(), 3u);
    // Records are indexed from 0 but occurrences count from 1, so index 1 is the armed second
    // call.
    EXPECT_TRUE(FaultCallAt(1).failed);
    EXPECT_FALSE(FaultCallAt(2).failed);
}

TEST_F(FaultInject, RegistryFailsByItsStatusAndLeavesTheLastErrorAlone) {
    // The fields are function, first occurrence and error; with no fourth field, one call fails.
    // Error 2 is ERROR_FILE_NOT_FOUND.
    ASSERT_TRUE(FaultArmPlan("RegOpenKeyExW:1:2"));
    SetLastError(1234);
    EXPECT_EQ(openKey_(L"Software"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), 1234u);
    EXPECT_EQ(openKey_(L"Software"), ERROR_SUCCESS);
}

TEST_F(FaultInject, FailsFromAnOccurrenceOnForAsManyCallsAsArmed) {
    // The fourth field is how many calls fail. malloc fails at calls 2 and 3 and works again at 4;
    // a count of 0 sets no end, so all three attribute calls fail.
    ASSERT_TRUE(FaultArmPlan("malloc:2:8:2; GetFileAttributesW:1:5:0"));
    EXPECT_TRUE(allocate_());
    EXPECT_FALSE(allocate_());
    EXPECT_FALSE(allocate_());
    EXPECT_TRUE(allocate_());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attributes_(L"C:\\windows"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FaultInject, RefusesWhatItCannotArm) {
    EXPECT_FALSE(FaultKnows("GetCurrentProcess"));
    EXPECT_FALSE(FaultArm("GetCurrentProcess", 1, ERROR_ACCESS_DENIED));
    EXPECT_FALSE(FaultArmPlan("CreateFileW:x:5"));
    EXPECT_FALSE(FaultArmPlan("CreateFileW"));
    // Each arm takes a place of its own until FaultMaxArms are in use; the next one is refused
    // although its function is known.
    for (int i = 0; i < FaultMaxArms; ++i) EXPECT_TRUE(FaultArm("CreateFileW", i + 1, ERROR_ACCESS_DENIED));
    EXPECT_FALSE(FaultArm("CreateFileW", 99, ERROR_ACCESS_DENIED));
}

TEST_F(FaultInject, UnhookedModuleCallsThePlatformAgain) {
    // Count 0 would fail every hooked call, so the success below shows that the hook is gone, and
    // the zero count that nothing was recorded.
    ASSERT_TRUE(FaultArm("GetFileAttributesW", 1, ERROR_ACCESS_DENIED, 0));
    FaultUnhookModule(probe_);
    EXPECT_NE(attributes_(L"C:\\windows"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(FaultCallCount(), 0u);
}

}  // namespace
