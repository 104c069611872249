// Exceptions of the foundation library. CcExceptionMemory is thrown by the
// string classes when the heap cannot supply a buffer; nothing catches it.
#pragma once

class CcExceptionBase {
public:
    virtual ~CcExceptionBase() {}
};

class CcExceptionMemory : public CcExceptionBase {};
