/*
 * Turns the theme catalogue into XML text and back, with a reversed form for storage and transfer.
 * Reading goes from the reversed text through the XML parser to a field-by-field check, and the
 * first bad value drops the whole catalogue, so callers never get a partial one. Writing runs the
 * same path backwards but checks nothing, so a catalogue has to meet the reader's limits already
 * if it is to be read again.
 */
#include "themes/ThemeConfig.h"

#include <charconv>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "promo/moregame/MoreGameItem.h"

namespace themes {

namespace {

using engine::Log;

void AddText(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).text().set(value.c_str());
}
void AddInt(pugi::xml_node parent, const char* name, int value) {
  parent.append_child(name).text().set(std::to_string(value).c_str());
}

// Accepts one decimal int with blanks around it: " 12 " gives 12, while "", "+5", "12abc" and
// values outside int fail. After "12abc" out already holds 12, so a caller must discard it when
// this returns false.
bool ReadInt(pugi::xml_node n, int& out) {
  const std::string t = n.text().get();
  const size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  const char* first = t.data() + b;
  const char* last = t.data() + e + 1;
  auto [p, ec] = std::from_chars(first, last, out);
  // Without the end check, a number followed by other text would pass as its leading digits.
  return ec == std::errc() && p == last;
}

bool Refuse(const std::string& why) {
  Log::Error("themes: catalogue refused: " + why);
  return false;
}

// Children may come in any order; unknown ones are ignored and a repeated one overwrites the
// earlier value. A missing one leaves the default, so an item without an Id counts as Id 0 and
// passes just as the first entry.
bool ReadItem(pugi::xml_node node, ThemeItem& item) {
  for (pugi::xml_node c : node.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string name = c.name();
    bool ok = true;
    if (name == "Id") ok = ReadInt(c, item.Id);
    else if (name == "NameEN") item.NameEN = c.text().get();
    else if (name == "NameCN") item.NameCN = c.text().get();
    else if (name == "BgIndex") item.BgIndex = c.text().get();
    else if (name == "Thumb") item.Thumb = c.text().get();
    else if (name == "Price") ok = ReadInt(c, item.Price);
    else if (name == "ABName") item.ABName = c.text().get();
    if (!ok) return Refuse("value of " + name + " does not parse: " + c.text().get());
  }
  if (item.Price < 0) return Refuse("negative price " + std::to_string(item.Price));
  return true;
}

}  // namespace

std::string SerializeThemeConfig(const ThemeConfig& config) {
  pugi::xml_document doc;
  // Without a declaration node pugixml writes its own, which would not name the encoding.
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child("ThemeConfig");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  AddInt(root, "ThemeBgVersion", config.ThemeBgVersion);
  AddText(root, "ThemeBgName", config.ThemeBgName);
  pugi::xml_node list = root.append_child("ThemeItemList");
  for (const ThemeItem& i : config.ThemeItemList) {
    pugi::xml_node n = list.append_child("ThemeItem");
    AddInt(n, "Id", i.Id);
    AddText(n, "NameEN", i.NameEN);
    AddText(n, "NameCN", i.NameCN);
    AddText(n, "BgIndex", i.BgIndex);
    AddText(n, "Thumb", i.Thumb);
    AddInt(n, "Price", i.Price);
    AddText(n, "ABName", i.ABName);
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

std::optional<ThemeConfig> DeserializeThemeConfig(const std::string& xml) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    Refuse(std::string("not XML: ") + parsed.description());
    return std::nullopt;
  }
  // Skips the declaration and any comments ahead of the root element.
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "ThemeConfig") {
    Refuse(std::string("root is <") + root.name() + ">");
    return std::nullopt;
  }
  ThemeConfig config;
  for (pugi::xml_node c : root.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string name = c.name();
    if (name == "ThemeBgVersion") {
      if (!ReadInt(c, config.ThemeBgVersion)) {
        Refuse(std::string("ThemeBgVersion does not parse: ") + c.text().get());
        return std::nullopt;
      }
    } else if (name == "ThemeBgName") {
      config.ThemeBgName = c.text().get();
    } else if (name == "ThemeItemList") {
      for (pugi::xml_node n : c.children("ThemeItem")) {
        // Tested before the entry is read, so the 256th is still accepted and the 257th refuses
        // the whole document.
        if (config.ThemeItemList.size() >= ThemeConfig::kMaxThemes) {
          Refuse("more than " + std::to_string(ThemeConfig::kMaxThemes) + " themes");
          return std::nullopt;
        }
        ThemeItem item;
        if (!ReadItem(n, item)) return std::nullopt;
        // The Id is also the theme's place in the unlock list.
        if (item.Id != static_cast<int>(config.ThemeItemList.size())) {
          // The list size before the push is the Id expected next: after Ids 0 and 1 the third
          // entry must have 2. This rules out gaps, duplicates and reordering, and the count runs
          // on if a second ThemeItemList follows.
          Refuse("theme Id " + std::to_string(item.Id) + " at position " +
                 std::to_string(config.ThemeItemList.size()));
          return std::nullopt;
        }
        config.ThemeItemList.push_back(std::move(item));
      }
    }
  }
  // A bare root is valid too and gives version 0, an empty name and no themes.
  return config;
}

std::optional<ThemeConfig> UnpackThemeConfig(const std::string& reversed) {
  if (reversed.empty()) return std::nullopt;
  return DeserializeThemeConfig(promo::ReverseText(reversed));
}

// The reversal is applied last here and undone first in UnpackThemeConfig; the two must change
// together.
std::string PackThemeConfig(const ThemeConfig& config) { return promo::ReverseText(SerializeThemeConfig(config)); }

}  // namespace themes
