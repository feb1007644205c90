/*
 * Builds and prints a small JSON tree. Writing through operator[] or Push first turns the value
 * into the container it needs, and Dump walks the tree depth first, each level appending to the
 * one string that Dump owns. Members sit in a vector, so a lookup scans linearly and output
 * follows insertion order.
 */
#include "engine/app/JsonValue.h"

#include <cmath>
#include <cstdio>

namespace engine {

JsonValue& JsonValue::operator[](const std::string& key) {
  // Not only null is converted: indexing a number, string or array discards what it held.
  if (type_ != Type::Object) {
    *this = MakeObject();
  }
  for (auto& [k, v] : members_)
    if (k == key) return v;
  // Growing the vector can move the members, so a reference returned earlier may dangle once a new
  // key is added.
  members_.emplace_back(key, JsonValue());
  return members_.back().second;
}

const JsonValue* JsonValue::Find(const std::string& key) const {
  for (auto& [k, v] : members_)
    if (k == key) return &v;
  return nullptr;
}

void JsonValue::Push(JsonValue v) {
  if (type_ != Type::Array) *this = MakeArray();
  items_.push_back(std::move(v));
}

std::string JsonValue::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

namespace {

void DumpString(const std::string& s, std::string& out) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void DumpNumber(double n, bool integral, std::string& out) {
  if (!std::isfinite(n)) {
    out += "null";  // JSON has no infinities
    return;
  }
  char buf[32];
  // Whole values below 1e15 print without a fraction or exponent, so 3.0 gives 3; 0.1 takes the
  // nine-digit branch.
  if (integral || (n == std::floor(n) && std::fabs(n) < 1e15))
    std::snprintf(buf, sizeof buf, "%.0f", n);
  else
    std::snprintf(buf, sizeof buf, "%.9g", n);
  out += buf;
}

}  // namespace

void JsonValue::DumpTo(std::string& out) const {
  switch (type_) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += bool_ ? "true" : "false"; break;
    case Type::Number: DumpNumber(number_, integral_, out); break;
    case Type::String: DumpString(string_, out); break;
    case Type::Array:
      out += '[';
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        items_[i].DumpTo(out);
      }
      out += ']';
      break;
    case Type::Object:
      out += '{';
      for (size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        DumpString(members_[i].first, out);
        out += ':';
        members_[i].second.DumpTo(out);
      }
      out += '}';
      break;
  }
}

}  // namespace engine
