/*
 * Turns trimmed text into numbers and truth values, formats floats and splits lists. Each parser
 * trims blanks first and must then consume all the remaining text, giving nullopt otherwise.
 * Trimming and splitting return views, so the caller's text must outlive the pieces.
 */
#include "profile/TextParse.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace profile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  // from_chars takes a minus but no plus, so the plus is removed here; "+-5" is refused because
  // "-5" would otherwise parse.
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return std::nullopt;
  }
  if (t.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Overflow sets ec, and trailing characters as in "12x" leave end short; both are refused.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ParseInt32(std::string_view text) { return ParseInteger<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseTruth(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  // Only t is lowered, so word must be given in lower case.
  auto same = [t](std::string_view word) {
    if (t.size() != word.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (same("true")) return true;
  if (same("false")) return false;
  return std::nullopt;
}

std::string FormatFloat(float value) {
  // Negative zero compares equal to zero, so both give "0", as do NaN and the infinities.
  if (value == 0 || !std::isfinite(value)) return "0";
  char buf[32];
  // 12345678 becomes "1.234568e+07" here and "1.234568E+07" after the loop.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  std::string s = buf;
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    // The rest after the last separator is a piece too: "a_" gives "a" and "".
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace profile
