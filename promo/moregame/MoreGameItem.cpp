/*
 * Turns the catalogue between records and XML text, and reverses text by UTF-8 character.
 * DeserializeMoreGameConfig walks the root's children and hands each list entry to ReadItem; both
 * use ReadInt and ReadBool for strict values. Reading is all or nothing: one bad number or flag in
 * a known element drops the whole catalogue, so a caller gets a full record or none. Reversed text
 * has to pass through ReverseText before it is parsed, and SerializeMoreGameConfig returns its
 * text unreversed.
 */
#include "promo/moregame/MoreGameItem.h"

#include <charconv>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace promo {

namespace {

void AddText(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).text().set(value.c_str());
}
void AddInt(pugi::xml_node parent, const char* name, int value) {
  parent.append_child(name).text().set(std::to_string(value).c_str());
}

// Blanks around the number are trimmed, but from_chars must then use up all the rest: " 12 " gives
// 12, while "12a", "+5", an empty element and a value too large for int are refused. With "12a"
// out has already become 12, so callers must discard it on false.
bool ReadInt(pugi::xml_node n, int& out) {
  const std::string t = n.text().get();
  size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  const char* first = t.data() + b;
  const char* last = t.data() + e + 1;
  auto [p, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && p == last;
}

// Unlike ReadInt, this compares the text untrimmed and by case, so " true" and "True" are both
// refused.
bool ReadBool(pugi::xml_node n, bool& out) {
  const std::string t = n.text().get();
  if (t == "true" || t == "1") out = true;
  else if (t == "false" || t == "0") out = false;
  else return false;
  return true;
}

// Elements may come in any order, and a repeated one overwrites the earlier value. On false the
// item may be half filled and has to be dropped.
bool ReadItem(pugi::xml_node node, MoreGameItem& item) {
  for (pugi::xml_node c : node.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string name = c.name();
    bool ok = true;
    if (name == "Id") ok = ReadInt(c, item.Id);
    else if (name == "Name") item.Name = c.text().get();
    else if (name == "Icon") item.Icon = c.text().get();
    else if (name == "DescIcon") item.DescIcon = c.text().get();
    else if (name == "LinkAndroid") item.LinkAndroid = c.text().get();
    else if (name == "LinkAmazon") item.LinkAmazon = c.text().get();
    else if (name == "LinkiOS") item.LinkiOS = c.text().get();
    else if (name == "LinkWP") item.LinkWP = c.text().get();
    else if (name == "WSAPFN") item.WSAPFN = c.text().get();
    else if (name == "Probability") ok = ReadInt(c, item.Probability);
    else if (name == "IsHot") ok = ReadBool(c, item.IsHot);
    if (!ok) {
      engine::Log::Error("promo: catalogue value of " + name + " does not parse: " + c.text().get());
      return false;
    }
  }
  return true;
}

}  // namespace

// The element names written here must match those compared in ReadItem and
// DeserializeMoreGameConfig, because the reader skips a name it does not know without logging it.
std::string SerializeMoreGameConfig(const MoreGameConfig& config) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child("MoreGameConfig");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  AddInt(root, "Version", config.Version);
  AddInt(root, "Kind1LunchCount", config.Kind1LunchCount);
  AddInt(root, "Kind0DayCount", config.Kind0DayCount);
  pugi::xml_node list = root.append_child("MoreGameList");
  for (const MoreGameItem& i : config.MoreGameList) {
    pugi::xml_node n = list.append_child("MoreGameItem");
    AddInt(n, "Id", i.Id);
    AddText(n, "Name", i.Name);
    AddText(n, "Icon", i.Icon);
    AddText(n, "DescIcon", i.DescIcon);
    AddText(n, "LinkAndroid", i.LinkAndroid);
    AddText(n, "LinkAmazon", i.LinkAmazon);
    AddText(n, "LinkiOS", i.LinkiOS);
    AddText(n, "LinkWP", i.LinkWP);
    AddText(n, "WSAPFN", i.WSAPFN);
    AddInt(n, "Probability", i.Probability);
    n.append_child("IsHot").text().set(i.IsHot ? "true" : "false");
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

std::optional<MoreGameConfig> DeserializeMoreGameConfig(const std::string& xml) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    engine::Log::Error(std::string("promo: catalogue is not XML: ") + parsed.description());
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "MoreGameConfig") {
    engine::Log::Error(std::string("promo: catalogue root is <") + root.name() + ">");
    return std::nullopt;
  }
  MoreGameConfig config;
  for (pugi::xml_node c : root.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string name = c.name();
    bool ok = true;
    if (name == "Version") ok = ReadInt(c, config.Version);
    else if (name == "Kind1LunchCount") ok = ReadInt(c, config.Kind1LunchCount);
    else if (name == "Kind0DayCount") ok = ReadInt(c, config.Kind0DayCount);
    else if (name == "MoreGameList") {
      for (pugi::xml_node n : c.children("MoreGameItem")) {
        MoreGameItem item;
        // ReadItem has already logged the bad value, so this return adds no message.
        if (!ReadItem(n, item)) return std::nullopt;
        config.MoreGameList.push_back(std::move(item));
      }
    }
    if (!ok) {
      engine::Log::Error("promo: catalogue value of " + name + " does not parse: " + c.text().get());
      return std::nullopt;
    }
  }
  return config;
}

// Works from the end, one character per round: the bytes 61 C3 A9 become C3 A9 61, because A9 is a
// continuation byte and start moves back to C3 before the copy. A piece is at most four bytes
// long, and no byte is lost even when the text is not valid UTF-8.
std::string ReverseText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t end = text.size();
  while (end > 0) {
    size_t start = end - 1;
    // Step back over continuation bytes to the start of the character.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    out.append(text, start, end - start);
    end = start;
  }
  return out;
}

}  // namespace promo
