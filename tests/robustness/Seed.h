// The seed of a randomized test: PK_SEED when set (to repeat a run), else
// taken from the clock. Printed either way.
#pragma once
#include <windows.h>

#include <cstdlib>
#include <iostream>

namespace robust {

inline unsigned TestSeed() {
    const char* fixed = std::getenv("PK_SEED");
    unsigned seed = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 0)) : GetTickCount();
    std::cout << "seed " << seed << " (set PK_SEED=" << seed << " to repeat)\n";
    return seed;
}

}  // namespace robust
