/*
 * Parses floating-point text under the from_chars contract by filtering the first characters, then
 * handing a terminated copy to strtod or strtof. Both overloads share one template and differ only
 * in the parse function passed in; the chars_format argument is ignored.
 */
#include "engine/web/compat/FromChars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Parses with strtod/strtof on a bounded copy, after refusing what those
// accept beyond from_chars: leading spaces, '+', hexadecimal.
template <typename Float, typename Parse>
std::from_chars_result Convert(const char* first, const char* last, Float& value, Parse parse) {
  const std::from_chars_result invalid{first, std::errc::invalid_argument};
  if (first == last) return invalid;
  const char* digits = first + (*first == '-' ? 1 : 0);
  if (digits == last) return invalid;
  const char c = *digits;
  const bool number = (c >= '0' && c <= '9') || c == '.';
  const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
  if (!number && !word) return invalid;
  // The C parsers need a terminating zero, which the range up to last does not promise.
  std::string text(first, last);
  // "0x1p3" is the number 0 followed by other text for from_chars.
  if (c == '0' && digits + 1 != last && (digits[1] == 'x' || digits[1] == 'X'))
    text.resize(static_cast<std::size_t>(digits - first) + 1);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  const Float parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return invalid;
  // Offsets in the copy match those in the input: "1.5abc" stops at first + 3.
  const char* stop = first + (end - text.c_str());
  // Only overflow to infinity or underflow to zero counts; a tiny nonzero result is kept despite
  // ERANGE.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

namespace std {

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
  return Convert(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
  return Convert(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

}  // namespace std
