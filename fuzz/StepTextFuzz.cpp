// The undo list of the saved game: the whole text and its single steps.
#include "fuzz/FuzzCheck.h"
#include "profile/GameDataText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  std::vector<profile::UserStepAction> steps;
  std::string error;
  // A list that reads must come back equal after being written; a refused one must leave no steps
  // and give a reason.
  if (profile::ParseStepText(text, steps, error)) {
    std::vector<profile::UserStepAction> again;
    FUZZ_CHECK(profile::ParseStepText(profile::StepText(steps), again, error));
    FUZZ_CHECK(again == steps);
  } else {
    FUZZ_CHECK(steps.empty() && !error.empty());
  }
  // The whole input is also tried as one step, whether or not it was accepted as a list.
  if (auto step = profile::UserStepAction::StringToStepAction(text)) {
    auto again = profile::UserStepAction::StringToStepAction(step->ToString());
    FUZZ_CHECK(again && *again == *step);
  }
  return 0;
}
