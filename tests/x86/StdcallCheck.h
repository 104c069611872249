// Calls a two-argument stdcall function as a 32-bit caller does, and tells
// whether the callee kept the convention: removed its two arguments from the
// stack (ret 8) and gave back EBX, ESI, EDI and EBP as it found them.
#pragma once
#include <string>

struct StdcallOutcome {
    int result;          // EAX
    std::string broken;  // empty when the convention was kept, else what was not
};

// One call at a time: the caller's frame is kept in static storage, because
// a callee that breaks the convention leaves no register to find it by.
StdcallOutcome CallStdcall2(void* fn, const void* first, const void* second);
