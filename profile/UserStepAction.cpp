/*
 * Writes a step as four underscore-joined fields and reads it back, refusing text with a missing
 * or unparsable field.
 */
#include "profile/UserStepAction.h"

#include "profile/TextParse.h"

namespace profile {

std::string UserStepAction::ToString() const {
  return std::to_string(From) + "_" + std::to_string(To) + "_" + std::to_string(CardCount) + "_" +
         TruthText(PreCardIsBack);
}

std::optional<UserStepAction> UserStepAction::StringToStepAction(std::string_view text) {
  const auto parts = SplitText(text, '_');
  // Pieces after the fourth are ignored; a minus sign is no separator, so "-2_-1_10_False" splits
  // into four.
  if (parts.size() < 4) return std::nullopt;
  const auto from = ParseInt32(parts[0]), to = ParseInt32(parts[1]), count = ParseInt32(parts[2]);
  const auto back = ParseTruth(parts[3]);
  if (!from || !to || !count || !back) return std::nullopt;
  return UserStepAction{*from, *to, *count, *back};
}

}  // namespace profile
