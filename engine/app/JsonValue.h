#pragma once
// A small JSON value for the answers of the headless command mode, so that game
// code can describe its state without depending on a JSON library. Objects keep
// their keys in insertion order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool b) : type_(Type::Bool), bool_(b) {}
  JsonValue(int n) : type_(Type::Number), number_(n), integral_(true) {}
  JsonValue(long n) : type_(Type::Number), number_(static_cast<double>(n)), integral_(true) {}
  JsonValue(long long n) : type_(Type::Number), number_(static_cast<double>(n)), integral_(true) {}
  JsonValue(unsigned n) : type_(Type::Number), number_(n), integral_(true) {}
  JsonValue(unsigned long n) : type_(Type::Number), number_(static_cast<double>(n)), integral_(true) {}
  JsonValue(unsigned long long n) : type_(Type::Number), number_(static_cast<double>(n)), integral_(true) {}
  JsonValue(float n) : type_(Type::Number), number_(n) {}
  JsonValue(double n) : type_(Type::Number), number_(n) {}
  JsonValue(const char* s) : type_(Type::String), string_(s ? s : "") {}
  JsonValue(std::string s) : type_(Type::String), string_(std::move(s)) {}

  static JsonValue MakeArray() {
    JsonValue v;
    v.type_ = Type::Array;
    return v;
  }
  static JsonValue MakeObject() {
    JsonValue v;
    v.type_ = Type::Object;
    return v;
  }

  Type GetType() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsObject() const { return type_ == Type::Object; }
  bool IsArray() const { return type_ == Type::Array; }
  bool AsBool() const { return bool_; }
  double AsNumber() const { return number_; }
  const std::string& AsString() const { return string_; }

  // Object access: inserts a null member when the key is new (a null value turns
  // into an object on first use).
  JsonValue& operator[](const std::string& key);
  const JsonValue* Find(const std::string& key) const;
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }

  // Array access (a null value turns into an array on first Push).
  void Push(JsonValue v);
  size_t Size() const { return type_ == Type::Array ? items_.size() : members_.size(); }
  const JsonValue& At(size_t i) const { return items_.at(i); }

  // Compact text on one line.
  std::string Dump() const;

 private:
  void DumpTo(std::string& out) const;
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  bool integral_ = false;
  std::string string_;
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace engine
