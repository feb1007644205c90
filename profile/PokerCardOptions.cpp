/*
 * Turns a card into one line of eight parts joined by underscores and back; the order of the
 * appends and the part indices in the reader have to change together.
 */
#include "profile/PokerCardOptions.h"

#include "profile/TextParse.h"

namespace profile {

std::string PokerCardOptions::ToString() const {
  std::string s;
  s.reserve(40);
  s += std::to_string(Id);
  s += '_';
  s += std::to_string(static_cast<int>(CardSuit));
  s += '_';
  s += std::to_string(CardNumber);
  s += '_';
  s += std::to_string(CardColumn);
  s += '_';
  s += TruthText(Isback);
  s += '_';
  s += FormatFloat(CardPosition.x);
  s += '_';
  s += FormatFloat(CardPosition.y);
  s += '_';
  s += FormatFloat(CardPosition.z);
  return s;
}

std::optional<PokerCardOptions> PokerCardOptions::StringToPokerCard(std::string_view text) {
  const auto parts = SplitText(text, '_');
  // Fewer than eight parts are refused before parts[7] is touched; parts beyond the eighth are
  // ignored.
  if (parts.size() < 8) return std::nullopt;
  const auto id = ParseInt32(parts[0]);
  const auto suit = ParseSuit(parts[1]);
  const auto number = ParseInt32(parts[2]);
  const auto column = ParseInt32(parts[3]);
  const auto back = ParseTruth(parts[4]);
  const auto x = ParseFloat(parts[5]), y = ParseFloat(parts[6]), z = ParseFloat(parts[7]);
  // One unreadable part refuses the whole card, so a caller gets either every member or nothing.
  if (!id || !suit || !number || !column || !back || !x || !y || !z) return std::nullopt;
  PokerCardOptions card;
  card.Id = *id;
  card.CardSuit = *suit;
  card.CardNumber = *number;
  card.CardColumn = *column;
  card.Isback = *back;
  card.CardPosition = {*x, *y, *z};
  return card;
}

}  // namespace profile
