// A call under test that never returns holds the test's thread, or the
// loader's lock, for good: the test cannot end by itself. It says what it
// waited for and ends its test program, which ctest runs for this one test
// alone, so that nothing it started outlives it.
#pragma once
#include <string>

namespace pktest {

// The exit code of a test program ended that way.
const unsigned kHungTestExitCode = 124;

// Prints "HANG: <what>; ending the test program" and ends the process.
[[noreturn]] void EndHungTest(const std::string& what);

}  // namespace pktest
