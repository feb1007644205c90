#pragma once
// The solver as the player's helper. "Is this still winnable?" (the key W)
// solves a copy of the table on a thread of its own and
// answers "still winnable", "no longer winnable" or "can't tell" in a short
// note over the table, never showing a card. When every card on the table is
// face up and the stock is empty, an "auto-finish" button appears; it plays the
// solver's moves one by one through the page's own lift and drop, so they
// animate and undo as the player's own.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/SolverJob.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace shell {

class SolverHelper : public engine::Component {
 public:
  static SolverHelper* Instance() { return instance_.Get(); }

  // The search's time budget in seconds (the answer comes within it).
  static constexpr double kSeconds = 4.0;
  double seconds = kSeconds;
  // While set, a finished search's answer waits to be taken, as the answer of
  // a slow search would (tests hold it to see the table while it thinks).
  bool holdAnswers = false;
  // Time between two auto-finish moves.
  static constexpr float kStepTime = 0.3f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AskWinnable();
  // Starts the auto-finish when the table allows it.
  void AutoFinish();
  bool AutoFinishOffered() const;

  // For the headless state: "thinking", the last answer's key, or "".
  const std::string& Answer() const { return answer_; }
  bool Finishing() const { return finishing_; }
  // A search is under way: its answer is not known yet.
  bool Searching() const { return job_.Running(); }

 private:
  enum class Purpose { None, Ask, Finish };
  void ShowNote(const std::string& key);
  // Takes the job's answer when it is there.
  void Collect();
  void PlayNextStep();
  void Build();
  // The view's reference area and places for the screen's shape (portrait or
  // landscape), again whenever the screen's size changes.
  void FollowScreen();

  static inline engine::Weak<SolverHelper> instance_;
  game::SolverJob job_;
  Purpose purpose_ = Purpose::None;
  std::string answer_;
  float noteLeft_ = 0;
  bool finishing_ = false;
  std::vector<quenby::solver::SolutionStep> steps_;
  size_t nextStep_ = 0;
  float stepWait_ = 0;
  size_t undoSize_ = 0;  // the undo list after the helper's last move
  std::string refusedTable_;  // the table auto-finish found no way through
  std::string askedTable_;    // the table the running search was asked about
  engine::Weak<engine::Node> root_, note_, button_;
  int laidWidth_ = 0, laidHeight_ = 0;
  bool laidPortrait_ = true;
  engine::Text* noteText_ = nullptr;
};

}  // namespace shell
