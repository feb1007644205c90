#pragma once
// The cross-promotion records: one promoted game, the remote catalogue, and a
// key/value text pair. The catalogue travels as the XML the record serialiser
// writes (root MoreGameConfig, the list as MoreGameList/MoreGameItem).
#include <optional>
#include <string>
#include <vector>

namespace promo {

struct MoreGameItem {
  // Below kBuiltInIdBase: a catalogue entry (pictures and texts from the
  // bundle); from it on: a built-in entry (local pictures and texts).
  static constexpr int kBuiltInIdBase = 20000;

  int Id = 0;
  std::string Name;
  std::string Icon;
  std::string DescIcon;
  std::string LinkAndroid;
  std::string LinkAmazon;
  std::string LinkiOS;
  std::string LinkWP;
  std::string WSAPFN;
  int Probability = 0;
  bool IsHot = false;

  bool IsBuiltIn() const { return Id >= kBuiltInIdBase; }
  // The package for the store in use.
  const std::string& Package(bool amazon) const { return amazon ? LinkAmazon : LinkAndroid; }
  friend bool operator==(const MoreGameItem&, const MoreGameItem&) = default;
};

struct MoreGameConfig {
  int Version = 0;
  int Kind1LunchCount = 0;
  int Kind0DayCount = 0;
  std::vector<MoreGameItem> MoreGameList;
};

struct TxtName {
  std::string Key;
  std::string Value;
};

// The record text of a catalogue, and back. Reading skips unknown elements and
// leaves missing ones at their defaults; text that is not well-formed XML, has
// another root, or a number or flag that does not parse gives none (logged).
std::string SerializeMoreGameConfig(const MoreGameConfig& config);
std::optional<MoreGameConfig> DeserializeMoreGameConfig(const std::string& xml);

// The catalogue is sent and stored with its characters in reverse order; this
// turns it either way (by whole UTF-8 characters; an empty text stays empty).
std::string ReverseText(const std::string& text);

}  // namespace promo
