/*
 * Decides whether a parsed PE binary meets a table of named rules on its headers, sections,
 * imports and embedded text. Each rule joins a filter on the machine type to a check that returns
 * an empty string when the image passes and a short reason at the first failure. ApplicablePairs
 * crosses the table with the shipped binaries and keeps the pairs the filter admits. The checks
 * share no mutable state and can run in any order, but the image should have been read without
 * error before they are asked.
 */
#include "PeChecks.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace pktest {

namespace {

// The DLLs the platform always takes from its own folder (KnownDLLs, on every
// version the program runs on), whatever lies beside the binary.
const char* const kSystemDlls[] = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll",  "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msvcrt.dll",   "ole32.dll",  "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll",   "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "ws2_32.dll",
};

bool Always(WORD) { return true; }
bool Only64(WORD machine) { return machine == IMAGE_FILE_MACHINE_AMD64; }
// The handler chain at fs:[0] belongs to 32-bit x86 code, so other machines skip the SEH rule.
bool Only32(WORD machine) { return machine == IMAGE_FILE_MACHINE_I386; }

std::string Hex(DWORD value) {
    std::ostringstream s;
    s << "0x" << std::hex << value;
    return s.str();
}

std::string CheckMachine(const PeImage& image, const ShippedPe& expected) {
    if (image.Machine() != expected.machine)
        return "machine " + Hex(image.Machine()) + ", expected " + Hex(expected.machine);
    bool wants64 = expected.machine == IMAGE_FILE_MACHINE_AMD64;
    // The machine field and the optional header's format are stored separately, so a matching
    // machine alone does not prove the format.
    if (image.Is64() != wants64) return image.Is64() ? "PE32+ header" : "PE32 header";
    return "";
}

std::string CheckSubsystem(const PeImage& image, const ShippedPe& expected) {
    if (image.Subsystem() == expected.subsystem) return "";
    return "subsystem " + std::to_string(image.Subsystem()) + ", expected " +
           std::to_string(expected.subsystem);
}

std::string CheckDynamicBase(const PeImage& image, const ShippedPe&) {
    // The flag alone is not enough: the loader needs relocations to correct addresses at a new
    // base, so either sign that they are gone is refused too.
    if (!(image.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE)) return "no DYNAMIC_BASE";
    if (image.FileCharacteristics() & IMAGE_FILE_RELOCS_STRIPPED) return "relocations stripped";
    if (image.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size == 0) return "no relocation table";
    return "";
}

std::string CheckHighEntropy(const PeImage& image, const ShippedPe&) {
    return image.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA ? "" : "no HIGH_ENTROPY_VA";
}

std::string CheckNxCompat(const PeImage& image, const ShippedPe&) {
    return image.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_NX_COMPAT ? "" : "no NX_COMPAT";
}

// NO_SEH is only true if no code registers a handler; a SafeSEH table is the
// other accepted form.
std::string CheckSeh(const PeImage& image, const ShippedPe&) {
    bool noSeh = image.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_NO_SEH;
    if (!noSeh) return image.SafeSehHandlerCount() ? "" : "neither NO_SEH nor a SafeSEH table";
    for (const IMAGE_SECTION_HEADER& s : image.Sections()) {
        if ((s.Characteristics & IMAGE_SCN_MEM_EXECUTE) && WritesHandlerChain(image.SectionBytes(s)))
            return "NO_SEH, but code registers an exception handler";
    }
    return "";
}

std::string SectionName(const IMAGE_SECTION_HEADER& s) {
    // The field is 8 bytes long and has no terminating zero when full, as with .textbss, hence the
    // bound.
    return std::string(reinterpret_cast<const char*>(s.Name), strnlen(reinterpret_cast<const char*>(s.Name), 8));
}

std::string CheckWritableCode(const PeImage& image, const ShippedPe&) {
    const DWORD wx = IMAGE_SCN_MEM_WRITE | IMAGE_SCN_MEM_EXECUTE;
    for (const IMAGE_SECTION_HEADER& s : image.Sections()) {
        if ((s.Characteristics & wx) == wx) return "section " + SectionName(s) + " is writable and executable";
    }
    return "";
}

std::string CheckImports(const PeImage& image, const ShippedPe& expected) {
    std::vector<std::string> dlls = image.ImportedDlls();
    if (dlls.empty()) return "no import table found";
    // The added spaces make only whole names match: with aa.dll listed, an import of a.dll is
    // still refused.
    std::string extra = std::string(" ") + expected.extraImports + " ";
    for (const std::string& dll : dlls) {
        bool system = std::find(std::begin(kSystemDlls), std::end(kSystemDlls), dll) != std::end(kSystemDlls);
        if (!system && extra.find(" " + dll + " ") == std::string::npos) return "imports " + dll;
    }
    return "";
}

bool Contains(const std::vector<BYTE>& bytes, const std::string& needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

// As the compiler wrote it, and as UTF-16 with the separators of either system.
std::string CheckBuildStrings(const PeImage& image, const ShippedPe&) {
    for (size_t i = 0; i < kBuildStringCount; ++i) {
        std::string narrow = kBuildStrings[i], backslashed = narrow, wide;
        std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
        for (const std::string& form : {narrow, backslashed}) {
            wide.clear();
            // A zero byte after each char gives little-endian UTF-16 for ASCII text: a/b becomes
            // 61 00 2F 00 62 00.
            for (char c : form) wide += {c, '\0'};
            if (Contains(image.Bytes(), form) || Contains(image.Bytes(), wide))
                return "contains \"" + form + "\"";
        }
    }
    return "";
}

}  // namespace

// Tries successive byte offsets without decoding instructions, so a matching run of bytes inside
// an operand or data counts as well.
bool WritesHandlerChain(const std::vector<BYTE>& code) {
    // fs: prefix, then mov [disp32], eax / mov [disp32], r32 / pop [disp32] /
    // mov [disp32], imm32, each with the address 0.
    for (size_t i = 0; i + 7 <= code.size(); ++i) {
        if (code[i] != 0x64) continue;
        const BYTE op = code[i + 1], modrm = code[i + 2];
        size_t address = 0;
        // 0xA3 has no ModRM byte, so its address starts one byte earlier. For 0x89 the mask drops
        // the register field: 0x25 (esp) gives 0x05. With 0x8F and 0xC7 that field belongs to the
        // opcode and must be 0, so the whole byte is compared.
        if (op == 0xA3) address = i + 2;
        else if (op == 0x89 && (modrm & 0xC7) == 0x05) address = i + 3;
        else if ((op == 0x8F || op == 0xC7) && modrm == 0x05) address = i + 3;
        // Only address 0 holds the head of the chain: 64 A3 18 00 00 00 writes elsewhere and is
        // passed over. An address variable still at 0 means that no form matched.
        if (address && address + 4 <= code.size() && !code[address] && !code[address + 1] &&
            !code[address + 2] && !code[address + 3])
            return true;
    }
    return false;
}

// The faults in PeCheckRefuses_test.cpp look entries up by these names, so a name has to change in
// both places together.
const PeProperty kPeProperties[] = {
    {"Machine", Always, CheckMachine},
    {"Subsystem", Always, CheckSubsystem},
    {"DynamicBaseWithRelocations", Always, CheckDynamicBase},
    {"HighEntropyVa", Only64, CheckHighEntropy},
    {"NxCompat", Always, CheckNxCompat},
    {"NoSehOrSafeSeh", Only32, CheckSeh},
    {"NoWritableCode", Always, CheckWritableCode},
    {"SystemImportsOnly", Always, CheckImports},
    {"NoBuildPathOrUserName", Always, CheckBuildStrings},
};
const size_t kPePropertyCount = ARRAYSIZE(kPeProperties);

std::vector<std::tuple<ShippedPe, PeProperty>> ApplicablePairs() {
    std::vector<std::tuple<ShippedPe, PeProperty>> pairs;
    for (size_t b = 0; b < kShippedPeCount; ++b)
        for (size_t p = 0; p < kPePropertyCount; ++p)
            if (kPeProperties[p].applies(kShippedPe[b].machine)) pairs.emplace_back(kShippedPe[b], kPeProperties[p]);
    return pairs;
}

}  // namespace pktest
