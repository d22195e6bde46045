#pragma once
#include <cstddef>
#include <string>

namespace json {

// The f64 text form: shortest digits that read back to the same value, laid out
// as 60.0, 1.05, 0.00001, 1e16, 1e-6; NaN and infinities as null.
void append_f64(std::string& out, double value);
// The same layout with the shortest digits at f32 precision.
void append_f32(std::string& out, float value);
// The same two forms written at `at`, which has room for `max_float_text`
// bytes; they return the end of what they wrote.
inline constexpr std::size_t max_float_text = 32;
char* write_f64(char* at, double value);
char* write_f32(char* at, float value);
// Plain decimal notation without exponent, a whole number without fraction
// (60.0 as 60, 1e20 as 100000000000000000000): how error messages show a float.
std::string plain_decimal(double value);

}  // namespace json
