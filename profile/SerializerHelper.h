#pragma once
// The record text: the XML a stored record is kept as (before the cipher).
// Declaration <?xml version="1.0" encoding="utf-8"?>, two-space indentation, a
// root named after the record without namespaces or attributes, one element per
// stored member in stored order, lists flat, "true"/"false", enumerations by
// name, date-times in round-trip form. Reading matches elements by name in any
// order, skips unknown ones and leaves missing members at their constructed value.
//
// A record type T provides `static constexpr const char* kRecordName` and
// `void DescribeFields(RecordFields&)`.
#include <functional>
#include <memory>
#include <string>

#include "profile/RecordFields.h"

namespace profile {

class SerializerHelper {
 public:
  using Describe = std::function<void(RecordFields&)>;

  // The record text; "" (and an error line in the log) on failure.
  static std::string SerializeRecord(const char* rootName, const Describe& describe);
  // Fills the members from `xml`; false (and an error line in the log) when the
  // text is not well-formed XML, its root is not `rootName` or a value does not parse.
  static bool DeserializeRecord(const char* rootName, const std::string& xml, const Describe& describe);

  template <class T>
  static std::string Serialize(const T& record) {
    T& r = const_cast<T&>(record);  // the writer only reads the members
    return SerializeRecord(T::kRecordName, [&r](RecordFields& f) { r.DescribeFields(f); });
  }
  // A new record read from `xml`; nullptr on failure.
  template <class T>
  static std::unique_ptr<T> Deserialize(const std::string& xml) {
    auto record = std::make_unique<T>();
    T* r = record.get();
    if (!DeserializeRecord(T::kRecordName, xml, [r](RecordFields& f) { r->DescribeFields(f); })) return nullptr;
    return record;
  }
};

}  // namespace profile
