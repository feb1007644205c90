#pragma once
// Positions written by hand for the tests: a column is a text of cards such as
// "#5H #2C 9H 8S 7S" (face-down cards marked with #, listed first), ranks
// A 2..9 T J Q K and suits S H C D.
#include <initializer_list>
#include <stdexcept>
#include <sstream>
#include <string>

#include "game/solver/Position.h"

namespace quenby::solver::testing {

inline Card CardOf(const std::string& code) {
  static const std::string kRanks = "A23456789TJQK";
  static const std::string kSuits = "SHCD";
  auto r = kRanks.find(code.at(0));
  auto s = kSuits.find(code.at(1));
  if (r == std::string::npos || s == std::string::npos || code.size() != 2) throw std::invalid_argument(code);
  return MakeCard(static_cast<int>(s), static_cast<int>(r) + 1);
}

// Columns in order (missing ones are empty); the stock is listed bottom first.
inline Position Table(std::initializer_list<const char*> columns, const std::string& stock = "") {
  Position p;
  int c = 0;
  for (const char* text : columns) {
    std::istringstream in(text);
    std::string code;
    while (in >> code) {
      if (code[0] == '#') {
        p.columns[c].push_back(CardOf(code.substr(1)));
        ++p.faceDown[c];
      } else {
        p.columns[c].push_back(CardOf(code));
      }
    }
    ++c;
  }
  std::istringstream in(stock);
  std::string code;
  while (in >> code) p.stock.push_back(CardOf(code));
  return p;
}

// "KS QS ... AS" for one suit letter.
inline std::string FullRun(char suit) {
  std::string text;
  for (const char* r : {"K", "Q", "J", "T", "9", "8", "7", "6", "5", "4", "3", "2", "A"}) {
    text += std::string(r) + suit + " ";
  }
  return text;
}

}  // namespace quenby::solver::testing
