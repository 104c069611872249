// Calls a stdcall function as a 32-bit caller does, and tells whether the
// callee kept the convention: removed its arguments from the stack (ret 4
// per argument) and gave back EBX, ESI, EDI and EBP as it found them.
#pragma once
#include <initializer_list>
#include <string>

struct StdcallOutcome {
    int result;          // EAX
    std::string broken;  // empty when the convention was kept, else what was not
};

// One call at a time: the caller's frame is kept in static storage, because
// a callee that breaks the convention leaves no register to find it by.
// args: the 32-bit arguments, first one first.
StdcallOutcome CallStdcall(void* fn, std::initializer_list<const void*> args);
