// Gives a variable back its value when the scope ends, also when an ASSERT
// leaves the test early: for the globals a test replaces (hooks, tables).
#pragma once

namespace pktest {

template <typename T>
class ScopedRestore {
public:
    explicit ScopedRestore(T& target) : target_(target), saved_(target) {}
    ~ScopedRestore() { target_ = saved_; }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    T& target_;
    T saved_;
};

}  // namespace pktest
