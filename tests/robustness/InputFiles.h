// Bytes of the bad input files the robustness tests feed the product.
#pragma once
#include <string>

namespace robust {

// UTF-16LE with a byte-order mark, as the shipped catalogues are written.
std::string Utf16(const std::wstring& text);

// Reproducible binary garbage: every byte value, NULs and line breaks among
// them, with no byte-order mark at the start.
std::string Garbage(size_t bytes, unsigned seed);

// Harmless "Fnnnnnnn=..." lines filling about `bytes`, to push a key far
// into a large file.
std::string Filler(size_t bytes);

// A text value of n characters ("0123456789" repeated), so a cut shows where.
std::wstring Digits(size_t n);

const size_t kTenMegabytes = 10 * 1024 * 1024;

}  // namespace robust
