// The checks themselves: each refuses a copy of a shipped binary altered in
// exactly what it checks, and nothing passes a file that is not a PE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "PeChecks.h"
#include "TestFiles.h"

namespace {

using pktest::PeImage;
using pktest::ShippedPe;

// The headers of a copy, to alter it in place.
struct Headers {
    // A reference to the test's own copy; a pointer obtained through At goes stale once a fault
    // makes the vector grow.
    std::vector<BYTE>& bytes;
    const PeImage& original;

    template <typename T>
    T* At(size_t offset) { return reinterpret_cast<T*>(bytes.data() + offset); }
    // e_lfanew leads to the 4-byte PE signature, with the file header right after it: for e_lfanew
    // 0x80 the file header is at 0x84 and the optional header, 20 bytes on, at 0x98.
    size_t FileHeader() { return At<IMAGE_DOS_HEADER>(0)->e_lfanew + sizeof(DWORD); }
    size_t Optional() { return FileHeader() + sizeof(IMAGE_FILE_HEADER); }
    WORD& Subsystem() {
        return original.Is64() ? At<IMAGE_OPTIONAL_HEADER64>(Optional())->Subsystem
                               : At<IMAGE_OPTIONAL_HEADER32>(Optional())->Subsystem;
    }
    WORD& DllCharacteristics() {
        return original.Is64() ? At<IMAGE_OPTIONAL_HEADER64>(Optional())->DllCharacteristics
                               : At<IMAGE_OPTIONAL_HEADER32>(Optional())->DllCharacteristics;
    }
    // The format matters here: the directories begin 96 bytes into a PE32 optional header and 112
    // bytes into a PE32+ one, so the wrong struct would alter an entry two places away.
    IMAGE_DATA_DIRECTORY& Directory(int index) {
        return original.Is64() ? At<IMAGE_OPTIONAL_HEADER64>(Optional())->DataDirectory[index]
                               : At<IMAGE_OPTIONAL_HEADER32>(Optional())->DataDirectory[index];
    }
    // The first executable section's header, in the copy.
    IMAGE_SECTION_HEADER* CodeSection() {
        size_t first = Optional() + At<IMAGE_FILE_HEADER>(FileHeader())->SizeOfOptionalHeader;
        for (size_t i = 0; i < original.Sections().size(); ++i) {
            auto* s = At<IMAGE_SECTION_HEADER>(first + i * sizeof(IMAGE_SECTION_HEADER));
            if (s->Characteristics & IMAGE_SCN_MEM_EXECUTE) return s;
        }
        return nullptr;
    }
};

// One way to spoil a binary. It holds only pointers, to literals and to a captureless lambda, so
// the copies made for the test parameters stay valid.
struct Fault {
    const char* property;  // the check that must refuse the altered copy
    const char* name;
    void (*apply)(Headers& h);
};

// GoogleTest finds this by argument-dependent lookup and shows the fault's name; otherwise it
// would print the struct as raw bytes.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

const Fault kFaults[] = {
    {"Machine", "ArmMachine", [](Headers& h) { h.At<IMAGE_FILE_HEADER>(h.FileHeader())->Machine = 0x1c4; }},
    {"Subsystem", "OtherSubsystem",
     [](Headers& h) {
         WORD& s = h.Subsystem();
         // Swapped rather than set to a fixed value, so it changes whichever of the two the binary
         // was built with.
         s = s == IMAGE_SUBSYSTEM_WINDOWS_GUI ? IMAGE_SUBSYSTEM_WINDOWS_CUI : IMAGE_SUBSYSTEM_WINDOWS_GUI;
     }},
    {"DynamicBaseWithRelocations", "NoDynamicBase",
     [](Headers& h) { h.DllCharacteristics() &= ~IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE; }},
    {"DynamicBaseWithRelocations", "NoRelocationTable",
     [](Headers& h) { h.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC) = {}; }},
    {"HighEntropyVa", "NoHighEntropyVa",
     [](Headers& h) { h.DllCharacteristics() &= ~IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA; }},
    {"NxCompat", "NoNxCompat", [](Headers& h) { h.DllCharacteristics() &= ~IMAGE_DLLCHARACTERISTICS_NX_COMPAT; }},
    {"NoSehOrSafeSeh", "NoSehCleared", [](Headers& h) { h.DllCharacteristics() &= ~IMAGE_DLLCHARACTERISTICS_NO_SEH; }},
    {"NoSehOrSafeSeh", "CodeRegistersHandler",
     [](Headers& h) {
         // mov fs:[0], esp. WritesHandlerChain sees 0x89, then 0x25 & 0xC7 = 0x05, then four zero
         // bytes. CheckSeh scans code only while NO_SEH is set, so this fault leaves that flag
         // alone.
         const BYTE movFs0Esp[] = {0x64, 0x89, 0x25, 0, 0, 0, 0};
         std::memcpy(h.bytes.data() + h.CodeSection()->PointerToRawData + 16, movFs0Esp, sizeof(movFs0Esp));
     }},
    {"NoWritableCode", "WritableCode", [](Headers& h) { h.CodeSection()->Characteristics |= IMAGE_SCN_MEM_WRITE; }},
    {"SystemImportsOnly", "ImportFromOwnFolder",
     [](Headers& h) {
         // Every DLL name is longer than this one.
         DWORD imports = h.original.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress;
         auto* first = h.At<IMAGE_IMPORT_DESCRIPTOR>(h.original.Offset(imports));
         // The six bytes include the terminating zero, which ends the name there: KERNEL32.dll
         // would then read as x.dll, which is not in kSystemDlls.
         std::memcpy(h.bytes.data() + h.original.Offset(first->Name), "x.dll", 6);
     }},
    {"NoBuildPathOrUserName", "BuildPathAppended",
     [](Headers& h) { h.bytes.insert(h.bytes.end(), pktest::kBuildStrings[0], pktest::kBuildStrings[0] + strlen(pktest::kBuildStrings[0])); }},
};

// The name must match an entry of kPeProperties exactly, because the search result is dereferenced
// as it is.
const pktest::PeProperty& PropertyNamed(const char* name) {
    return *std::find_if(pktest::kPeProperties, pktest::kPeProperties + pktest::kPePropertyCount,
                         [name](const pktest::PeProperty& p) { return strcmp(p.name, name) == 0; });
}

class shippingPeCheck : public testing::TestWithParam<std::tuple<ShippedPe, Fault>> {};

TEST_P(shippingPeCheck, RefusesAlteredCopy) {
    const ShippedPe& binary = std::get<0>(GetParam());
    const Fault& fault = std::get<1>(GetParam());
    const pktest::PeProperty& property = PropertyNamed(fault.property);
    PeImage original(binary.path);
    ASSERT_EQ(original.Error(), "") << binary.name;
    // If the unaltered binary were already refused, the refusal below would prove nothing about
    // the fault.
    ASSERT_EQ(property.check(original, binary), "") << "the unaltered " << binary.name << " must pass";

    std::vector<BYTE> bytes = original.Bytes();
    Headers headers{bytes, original};
    fault.apply(headers);
    // Parsed afresh from the altered bytes. It must still read without error, so that the refusal
    // comes from the check and not from a broken file.
    PeImage altered(bytes);
    ASSERT_EQ(altered.Error(), "");
    EXPECT_NE(property.check(altered, binary), "") << fault.name << " passed as " << fault.property;
}

std::string CaseName(const testing::TestParamInfo<shippingPeCheck::ParamType>& info) {
    std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    // GoogleTest wants only letters, digits and underscores in these names: a binary called
    // tool.exe would give tool_exe_NoNxCompat. The cast keeps negative char values away from
    // isalnum.
    std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Every shipped binary with every fault whose property concerns it.
std::vector<std::tuple<ShippedPe, Fault>> ApplicableFaults() {
    std::vector<std::tuple<ShippedPe, Fault>> pairs;
    // The filter pairs NoHighEntropyVa with AMD64 binaries only, and the two NoSehOrSafeSeh faults
    // with I386 ones only.
    for (size_t b = 0; b < pktest::kShippedPeCount; ++b)
        for (const Fault& fault : kFaults)
            if (PropertyNamed(fault.property).applies(pktest::kShippedPe[b].machine))
                pairs.emplace_back(pktest::kShippedPe[b], fault);
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(Faults, shippingPeCheck, testing::ValuesIn(ApplicableFaults()), CaseName);

// Each fault is tried on some shipped binary.
TEST(shippingPeCheckTable, EveryFaultMeetsAShippedBinary) {
    // ApplicableFaults silently drops a fault that fits no shipped machine. Without an I386
    // binary, for instance, neither NoSehOrSafeSeh fault would run and the parameterized test
    // would not tell.
    const auto pairs = ApplicableFaults();
    for (const Fault& fault : kFaults)
        EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(),
                                [&fault](const auto& pair) { return std::string(std::get<1>(pair).name) == fault.name; }))
            << fault.name << " is tried on no shipped binary";
}

TEST(shippingPeRead, RefusesWhatIsNotAPe) {
    pktest::ScratchDir dir(L"pe");
    EXPECT_NE(PeImage(dir / L"missing.dll").Error(), "") << "missing file";
    std::vector<BYTE> real = PeImage(pktest::kShippedPe[0].path).Bytes();
    ASSERT_GE(real.size(), 0x100u);
    struct Case { const char* what; std::vector<BYTE> bytes; };
    // The text case starts with the MZ magic, so the magic alone must not be enough: its 7 bytes
    // are far short of the 64-byte DOS header.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'M', 'Z', ' ', 'o', 'n', 'l', 'y'}},
        {"headers cut short", std::vector<BYTE>(real.begin(), real.begin() + 0x100)},
    };
    for (const Case& c : cases) EXPECT_NE(PeImage(c.bytes).Error(), "") << c.what;
}

}  // namespace
