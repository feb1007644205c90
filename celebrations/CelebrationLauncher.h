#pragma once
// Brings the game page to a won table and plays one celebration: waits for the
// page, deals a new game when the table is empty, sends every card into the
// removed-runs pile (the preview of the won state) unless it is already there,
// then runs the page's own win sequence with the chosen number. The setting
// "Win animation" is switched on only for that start and keeps its value.
#include "engine/core/Component.h"

namespace celebrations {

class CelebrationLauncher : public engine::Component {
 public:
  int number = 0;
  // The win sequence has been started (the celebration follows 1 s later).
  bool Done() const { return stage_ == Stage::Done; }
  void Update() override;

 private:
  enum class Stage { WaitPage, Dealing, Gathering, Done };
  Stage stage_ = Stage::WaitPage;
  float wait_ = 0;
};

}  // namespace celebrations
