// What a binary security analyzer asks of every shipped PE, as a table of
// properties, and the table of shipped binaries they are checked on.
#pragma once
#include <windows.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "PeImage.h"

namespace pktest {

struct ShippedPe {
    const char* name;
    const wchar_t* path;       // the file the tests read
    WORD machine;              // IMAGE_FILE_MACHINE_*
    WORD subsystem;            // IMAGE_SUBSYSTEM_*
    const char* extraImports;  // DLLs allowed beyond the system's own, space-separated
};

// Names the row in test output.
inline void PrintTo(const ShippedPe& pe, std::ostream* os) { *os << pe.name; }

// Every shipped PE (generated from tests/shipping/CMakeLists.txt).
extern const ShippedPe kShippedPe[];
extern const size_t kShippedPeCount;

// Folders and names of the machine that built the binaries (generated).
extern const char* const kBuildStrings[];
extern const size_t kBuildStringCount;

struct PeProperty {
    const char* name;
    // Whether the property concerns binaries of this machine at all
    // (HIGH_ENTROPY_VA: 64-bit only); the table holds only the pairs it concerns.
    bool (*applies)(WORD machine);
    // Empty when the property holds, otherwise what is wrong.
    std::string (*check)(const PeImage& image, const ShippedPe& expected);
};

inline void PrintTo(const PeProperty& property, std::ostream* os) { *os << property.name; }

extern const PeProperty kPeProperties[];
extern const size_t kPePropertyCount;

// Every pair of a shipped binary and a property that concerns it.
std::vector<std::tuple<ShippedPe, PeProperty>> ApplicablePairs();

// The 32-bit instructions that store to fs:[0], the head of the thread's
// exception-handler chain: a handler is registered wherever one appears.
bool WritesHandlerChain(const std::vector<BYTE>& code);

}  // namespace pktest
