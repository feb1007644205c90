#pragma once
// std::from_chars for float and double, which the C++ library of the web
// toolchain (libc++ 14) lacks; the integer forms are its own. The web build
// includes this header in every C++ file (cmake/WebBuild.cmake), so the code
// calls std::from_chars the same way on every platform.
//
// Follows the standard's rules for chars_format::general: an optional '-', no
// leading spaces or '+', decimal digits with an optional exponent, "inf" and
// "nan"; a value out of range leaves the target alone and reports
// errc::result_out_of_range.
#include <charconv>

namespace std {

from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);

}  // namespace std
