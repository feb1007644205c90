#pragma once
// Small builders for tables written as text: "9H 8S 7S" is a column of face-up
// cards, a leading '#' marks a face-down card ("#5D").
#include <sstream>
#include <string>

#include "game/rules/TableModel.h"

namespace game::test {

inline int SuitLetter(char c) {
  switch (c) {
    case 'S': return 0;
    case 'H': return 1;
    case 'C': return 2;
    default: return 3;
  }
}

inline CardFace Card(const std::string& t) {
  CardFace c;
  size_t i = 0;
  c.isBack = false;
  if (t[0] == '#') c.isBack = true, i = 1;
  const std::string num = t.substr(i, t.size() - i - 1);
  if (num == "A") c.number = 1;
  else if (num == "J") c.number = 11;
  else if (num == "Q") c.number = 12;
  else if (num == "K") c.number = 13;
  else c.number = std::stoi(num);
  c.suit = SuitLetter(t.back());
  return c;
}

inline Column Col(const std::string& text) {
  Column col;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) col.push_back(Card(tok));
  return col;
}

// "KS QS ... AS" of one suit from `high` down to `low`.
inline std::string RunText(int high, int low, char suit, bool first = true) {
  static const char* names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  std::string s;
  for (int n = high; n >= low; --n) s += std::string(names[n]) + suit + " ";
  return s;
}

// Gives every card of the model a distinct id; returns how many there are.
inline int NumberCards(TableModel& m) {
  int id = 0;
  for (auto& c : m.columns)
    for (auto& card : c) card.id = id++;
  for (auto& card : m.collected) card.id = id++;
  for (auto& card : m.stock) card.id = id++;
  return id;
}

}  // namespace game::test
