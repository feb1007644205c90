/*
 * Turns records into XML and back through one description of their fields. The caller's `describe`
 * names each field to a RecordFields object: the writer appends an element for it, the reader
 * looks the element up by name and assigns the value. Problems in a value are thrown from deep
 * inside and caught in the two public functions, which log them and return an empty text or false.
 */
#include "profile/SerializerHelper.h"

#include <pugixml.hpp>

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "profile/TextParse.h"

namespace profile {

namespace {

// Appends elements in the order in which the fields are described, so that order is the stored
// order.
class XmlWriterFields : public RecordFields {
 public:
  explicit XmlWriterFields(pugi::xml_node root) : root_(root) {}
  void Int(const char* name, int& value) override { Text(name, std::to_string(value)); }
  void Long(const char* name, int64_t& value) override { Text(name, std::to_string(value)); }
  void Bool(const char* name, bool& value) override { Text(name, value ? "true" : "false"); }
  void String(const char* name, std::string& value) override { Text(name, value); }
  void Date(const char* name, DateTime& value) override { Text(name, RoundTripText(value)); }
  void BoolList(const char* name, std::vector<bool>& value) override {
    // An empty list writes no element at all, so it reads back as a list that is absent from the
    // text.
    for (bool b : value) Text(name, b ? "true" : "false");
  }
  void Enum(const char* name, int& value, const char* const* names, int count) override {
    // Thrown before names[value] could read outside the array; the whole record then fails to
    // serialise.
    if (value < 0 || value >= count) throw std::runtime_error(std::string("value ") + std::to_string(value) +
                                                              " is not a member of the enumeration of " + name);
    Text(name, names[value]);
  }

 private:
  void Text(const char* name, const std::string& text) {
    pugi::xml_node e = root_.append_child(name);
    // An empty text leaves a bare element, which still reads back as an empty string rather than
    // as a missing field.
    if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  pugi::xml_node root_;
};

// Fields are found by name, so the order of the elements in the text does not matter. A field
// without an element keeps the value it had, and elements that no field asks for are ignored.
class XmlReaderFields : public RecordFields {
 public:
  explicit XmlReaderFields(pugi::xml_node root) {
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling())
      if (e.type() == pugi::node_element) elements_[e.name()].push_back(e);
  }
  void Int(const char* name, int& value) override {
    // A null node tests false, which is what leaves an absent field alone.
    if (auto e = First(name)) value = Require(ParseInt32(Value(e)), name);
  }
  void Long(const char* name, int64_t& value) override {
    if (auto e = First(name)) value = Require(ParseInt64(Value(e)), name);
  }
  void Bool(const char* name, bool& value) override {
    if (auto e = First(name)) value = Require(XmlBool(Value(e)), name);
  }
  void String(const char* name, std::string& value) override {
    if (auto e = First(name)) value = Value(e);
  }
  void Date(const char* name, DateTime& value) override {
    if (auto e = First(name)) value = Require(ParseRoundTripText(Value(e)), name);
  }
  void BoolList(const char* name, std::vector<bool>& value) override {
    auto it = elements_.find(name);
    if (it == elements_.end()) return;
    // Cleared only once an element is known to exist, so the items read replace the old ones
    // instead of following them.
    value.clear();
    for (auto e : it->second) value.push_back(Require(XmlBool(Value(e)), name));
  }
  void Enum(const char* name, int& value, const char* const* names, int count) override {
    auto e = First(name);
    if (!e) return;
    const std::string text = Value(e);
    // `t` looks into `text`, so that has to stay a named variable.
    const std::string_view t = TrimBlanks(text);
    // The comparison is exact in case; only surrounding blanks are forgiven.
    for (int i = 0; i < count; ++i)
      if (t == names[i]) {
        value = i;
        return;
      }
    throw std::runtime_error("instance validation error: '" + text + "' is not a valid value of " + name);
  }

 private:
  // The schema's truth values: "true", "false", "1", "0".
  static std::optional<bool> XmlBool(const std::string& text) {
    const std::string_view t = TrimBlanks(text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
  }
  template <class T>
  static T Require(std::optional<T> v, const char* name) {
    // Makes a parse failure into an exception that names the element, so one bad value stops the
    // whole read.
    if (!v) throw std::runtime_error(std::string("there is an error in the value of element ") + name);
    return *v;
  }
  static std::string Value(pugi::xml_node e) {
    // Checked first because child_value() would pass over nested elements and return just the text
    // beside them.
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element)
        throw std::runtime_error(std::string("element ") + e.name() + " holds elements instead of a value");
    return e.child_value();
  }
  // The first element of that name counts; repeats are skipped as unknown.
  pugi::xml_node First(const char* name) const {
    auto it = elements_.find(name);
    // front() is valid because an entry comes into being only together with its first node.
    return it == elements_.end() ? pugi::xml_node() : it->second.front();
  }
  std::unordered_map<std::string, std::vector<pugi::xml_node>> elements_;
};

struct StringSink : pugi::xml_writer {
  std::string text;
  // pugixml may hand the document over in several pieces, hence the append.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string SerializerHelper::SerializeRecord(const char* rootName, const Describe& describe) {
  try {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(rootName);
    XmlWriterFields writer(root);
    describe(writer);
    StringSink sink;
    sink.text.reserve(4096);
    // Control characters that XML cannot hold are left out of the output instead of being written
    // as references.
    doc.save(sink, "  ", pugi::format_indent | pugi::format_skip_control_chars, pugi::encoding_utf8);
    while (!sink.text.empty() && sink.text.back() == '\n') sink.text.pop_back();
    // The text is a member of a local object, so without the explicit move it would be copied.
    return std::move(sink.text);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Serialize ") + rootName + " found error " + e.what());
    // The empty text signals failure; ProfileStorage::WriteRecordText then keeps the previous
    // record.
    return "";
  }
}

bool SerializerHelper::DeserializeRecord(const char* rootName, const std::string& xml, const Describe& describe) {
  try {
    std::string_view text = xml;
    // Steps over a UTF-8 byte order mark; the size test keeps memcmp inside short texts.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps a text of blanks when it is the element's only child; by
    // default such a string would come back empty.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single |
                                                      pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) throw std::runtime_error(std::string("there is an error in the XML document: ") + parsed.description());
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), rootName) != 0)
      throw std::runtime_error(std::string("<") + root.name() + "> was not expected");
    // xmlns="" passes, and prefixed declarations such as xmlns:xsi are not looked at.
    if (const pugi::xml_attribute ns = root.attribute("xmlns"); ns && *ns.value())
      throw std::runtime_error(std::string("<") + rootName + " xmlns='" + ns.value() + "'> was not expected");
    XmlReaderFields reader(root);
    // Values are assigned as they are read, so after a failure the fields before the bad one may
    // already have changed.
    describe(reader);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Deserialize ") + rootName + " found error " + e.what());
    return false;
  }
}

}  // namespace profile
