#pragma once
// Number, truth-value and list parsing shared by the record texts. Everything is
// culture-invariant: decimal digits, an optional sign, a full stop as the
// decimal point; surrounding blanks are allowed as the stored texts allow them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

std::string_view TrimBlanks(std::string_view text);

std::optional<int> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// "True"/"False" in any letter case.
std::optional<bool> ParseTruth(std::string_view text);

// A float the way the stored table writes it: up to seven significant digits,
// no trailing zeros, "E" exponent for very large or small values, never "-0".
std::string FormatFloat(float value);
// "True" or "False".
inline const char* TruthText(bool value) { return value ? "True" : "False"; }

// Splits at every separator; empty pieces are kept ("" gives one empty piece).
std::vector<std::string_view> SplitText(std::string_view text, char separator);

}  // namespace profile
