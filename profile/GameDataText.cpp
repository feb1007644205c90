/*
 * Turns the table, the deal order and the undo list into delimited texts and back. The writers
 * join what each item's ToString gives, and the parsers split at the same delimiters and hand
 * every piece to the matching StringTo function, so an item's own text must not contain a
 * delimiter of its list. Each parser collects into a local and moves it to the output only after
 * the last piece was read.
 */
#include "profile/GameDataText.h"

#include "profile/TextParse.h"

namespace profile {

// Two lists, the first with cards a and b and the second empty, give "a|b&&"; the empty one still
// gets its "&" and so keeps its place.
std::string TableText(const PokerCardOptionsTable& lists) {
  std::string s;
  s.reserve(32 * 110);
  for (const auto& list : lists) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) s += '|';
      s += list[i].ToString();
    }
    s += '&';
  }
  return s;
}

std::string DealOrderText(const std::vector<PokerCardsForRestart>& order) {
  std::string s;
  s.reserve(order.size() * 9);
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) s += '_';
    s += order[i].ToString();
  }
  return s;
}

std::string StepText(const std::vector<UserStepAction>& steps) {
  std::string s;
  s.reserve(steps.size() * 12);
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i) s += '|';
    s += steps[i].ToString();
  }
  return s;
}

bool ParseTableText(std::string_view text, PokerCardOptionsTable& out, std::string& error) {
  out.clear();
  if (text.empty()) return true;
  // "a|b&&" splits into "a|b" and two empty pieces; dropping the last leaves two lists, the second
  // without cards. A lone "&" likewise gives one empty list.
  auto pieces = SplitText(text, '&');
  // The closing "&" of the last list leaves an empty piece behind it that is not
  // a list of its own; keeping it would add one more empty list at every save.
  if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
  PokerCardOptionsTable lists;
  lists.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    auto& list = lists.emplace_back();
    // The list added above stays in the table, so the lists after an empty one keep their index.
    if (piece.empty()) continue;
    for (std::string_view card : SplitText(piece, '|')) {
      auto parsed = PokerCardOptions::StringToPokerCard(card);
      if (!parsed) {
        error = "bad card text \"" + std::string(card) + "\"";
        return false;
      }
      list.push_back(*parsed);
    }
  }
  out = std::move(lists);
  return true;
}

bool ParseDealOrderText(std::string_view text, std::vector<PokerCardsForRestart>& out, std::string& error) {
  out.clear();
  if (text.empty()) return true;
  std::vector<PokerCardsForRestart> order;
  for (std::string_view entry : SplitText(text, '_')) {
    auto parsed = PokerCardsForRestart::StringToPokerCardsForRestart(entry);
    if (!parsed) {
      error = "bad deal entry \"" + std::string(entry) + "\"";
      return false;
    }
    order.push_back(*parsed);
  }
  out = std::move(order);
  return true;
}

bool ParseStepText(std::string_view text, std::vector<UserStepAction>& out, std::string& error) {
  out.clear();
  if (text.empty()) return true;
  std::vector<UserStepAction> steps;
  for (std::string_view piece : SplitText(text, '|')) {
    auto parsed = UserStepAction::StringToStepAction(piece);
    if (!parsed) {
      error = "bad step text \"" + std::string(piece) + "\"";
      return false;
    }
    steps.push_back(*parsed);
  }
  out = std::move(steps);
  return true;
}

}  // namespace profile
