#pragma once
// Floating-point numbers to text and back, written the same on every target. The browser build's
// C++ library has no floating-point std::to_chars or std::from_chars, and saves and designer files
// must read alike on both builds, so the game formats floats through these everywhere.

#include <charconv>

namespace engine {

// As std::to_chars(first, last, value) without a format: the shortest text that reads back as
// the same value, fixed or scientific, whichever is shorter (fixed on a tie); "inf", "-inf",
// "nan", "-nan" for the special values. Fails with value_too_large when [first, last) is too
// small; 32 characters always suffice.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);

// As std::from_chars(first, last, value) in the general format of the build's native library:
// an optional '-', then decimal digits with an optional point and exponent, or "inf",
// "infinity", "nan", "nan(chars)" in any case; no leading blanks, '+' or hexadecimal. A text that
// names a number too large for the type, or a non-zero one that rounds to zero, gives
// result_out_of_range and leaves value as it was; subnormal results are accepted.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

} // namespace engine
