#pragma once
// How a stored record shows its members to the XML writer and reader: a record's
// DescribeFields(RecordFields&) names every stored member in stored order, and
// the writer or reader on the other side copies the value out or in.
#include <cstdint>
#include <string>
#include <vector>

#include "profile/DateTime.h"

namespace profile {

class RecordFields {
 public:
  virtual ~RecordFields() = default;
  virtual void Int(const char* name, int& value) = 0;
  virtual void Long(const char* name, int64_t& value) = 0;
  virtual void Bool(const char* name, bool& value) = 0;
  virtual void String(const char* name, std::string& value) = 0;
  virtual void Date(const char* name, DateTime& value) = 0;
  // Written flat: one element per item, each named `name`.
  virtual void BoolList(const char* name, std::vector<bool>& value) = 0;
  // An enumeration written by member name; names[i] is the name of value i.
  virtual void Enum(const char* name, int& value, const char* const* names, int count) = 0;

  // Typed helper for enumerations whose values are 0..count-1.
  template <class E, int N>
  void EnumField(const char* name, E& value, const char* const (&names)[N]) {
    int v = static_cast<int>(value);
    Enum(name, v, names, N);
    value = static_cast<E>(v);
  }
};

}  // namespace profile
