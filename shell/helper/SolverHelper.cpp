/*
 * Answers whether the current game can still be won and plays a finish for the player. A request
 * records its purpose and a key of the table, then starts a search job; Update collects the result
 * on a later frame and compares the table with that key before using it. For a finish, the found
 * steps are then played one at a time through the game page. Purpose::None means that no search is
 * pending, and a new one starts only then. The note and the button live on a separate root node,
 * which is destroyed together with the helper.
 */
#include "shell/helper/SolverHelper.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/CommandMode.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "shell/localization/LanguageService.h"
#include "shell/popup/BasePopupPanel.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"

namespace shell {

namespace {

using engine::Node;
using engine::Vec2;
namespace qs = quenby::solver;

constexpr float kNoteSeconds = 3.5f;

std::string Text(const std::string& key) {
  return LanguageService::Instance().GetTextFromFile("UI", key, key, {});
}

qs::DealRule Rule() {
  return profile::CommonSetting::Instance().UnlimitedDealCard ? qs::DealRule::kAllowEmpty
                                                              : qs::DealRule::kForbidEmpty;
}

// A short text of the table, to know whether it changed.
std::string TableKey(const qs::Position& p) {
  // The bar after each column marks where it ends: columns AB and C give AB|C|, while A and BC
  // give A|BC|.
  std::string key;
  for (const auto& col : p.columns) {
    key.append(col.begin(), col.end());
    key += '|';
  }
  key.append(p.stock.begin(), p.stock.end());
  return key;
}

}  // namespace

void SolverHelper::Start() {
  instance_ = this;
  Build();
  if (auto* cmd = GetWorld()->FindService<engine::CommandMode>()) {
    cmd->AddStateProvider("helper", [this] {
      engine::Json h = engine::Json::object();
      h["answer"] = answer_;
      // A hidden note keeps its old text, so the text is reported only while the note shows.
      h["note"] = noteText_ && note_.Get() && note_.Get()->ActiveSelf() ? noteText_->GetText() : std::string();
      h["autoFinish"] = AutoFinishOffered();
      h["finishing"] = finishing_;
      return h;
    }, Alive());
    // The script form waits for the answer (frames do not run between two
    // commands), so a script reads the same answer every run.
    cmd->Register("winnable", [this](const engine::CommandMode::Args& a) {
      engine::CommandMode::ExpectCount(a, 0, "winnable");
      AskWinnable();
      // The 10 s on top of the search limit bound the wait if the job doesn't end in time: a limit
      // of 20 waits about 30 at most.
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds + 10);
      while (job_.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Collect();
      engine::Json r = engine::Json::object();
      r["answer"] = answer_;
      r["text"] = noteText_ ? noteText_->GetText() : std::string();
      return r;
    }, "winnable: asks whether the game is still winnable (as the W key does) and waits for the answer", Alive());
  }
}

// The note and the button start hidden: ShowNote reveals the one, Update the other. The resolution
// and positions set here are starting values that FollowScreen replaces when there is a screen.
void SolverHelper::Build() {
  Node* root = GetWorld()->CreateNode("SolverHelperView");
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetReferenceResolution({720, 1280});
  root->AddComponent<engine::Canvas>()->SetSortingOrder(50);
  root_ = root;

  engine::Image* box = kit::Box(root, "Note", {0, -330}, {560, 96}, {0.08f, 0.10f, 0.12f, 0.88f});
  box->GetNode()->SetActive(false);
  note_ = box->GetNode();
  noteText_ = kit::Label(box->GetNode(), "Text", {0, 0}, {520, 80}, 30, {1, 1, 1, 1}, "", "");

  Node* button = root->CreateChild("BtnAutoFinish");
  button->SetSize({320, 84});
  button->SetAnchoredPosition({0, -450});
  RoundedShape::Attach(button, style::Rounded::Fill, style::Gold);
  kit::Label(button, "Text", {0, 0}, {300, 72}, style::ButtonTextSize, style::Ink, "Helper.AutoFinish", "Auto-finish");
  button->AddComponent<engine::Button>()->OnClick.Subscribe([this] { AutoFinish(); });
  button->SetActive(false);
  button_ = button;
  FollowScreen();
}

void SolverHelper::FollowScreen() {
  Node* root = root_.Get();
  auto* screen = GetWorld()->FindService<engine::Screen>();
  if (!root || !screen) return;
  const bool portrait = IsPortraitLayout(GetWorld());
  // This runs each frame, so it stops here unless the size or the orientation has changed.
  if (screen->Width() == laidWidth_ && screen->Height() == laidHeight_ && portrait == laidPortrait_) return;
  laidWidth_ = screen->Width();
  laidHeight_ = screen->Height();
  laidPortrait_ = portrait;
  if (auto* scaler = root->GetComponent<engine::CanvasScaler>()) {
    const Vec2 ref = portrait ? profile::AppConfig::PortraitScreen : profile::AppConfig::LandscapeScreen;
    // The whole reference area stays on the screen: match the side that limits.
    scaler->SetReferenceResolution(ref);
    // 1 matches the height, 0 the width. For a 720 x 1280 reference (ratio 0.5625), a 1000 x 1280
    // screen has ratio 0.78 and matches the height. A height of 0 is divided as 1.
    scaler->SetMatchWidthOrHeight(static_cast<float>(laidWidth_) / std::max(1, laidHeight_) > ref.x / ref.y ? 1.f : 0.f);
    scaler->Refresh();
  }
  // Portrait: below the columns, the button above the bottom bar; landscape:
  // in the middle of the table, clear of the bar and its readouts.
  if (Node* n = note_.Get()) n->SetAnchoredPosition(portrait ? Vec2{0, -330} : Vec2{0, -90});
  if (Node* b = button_.Get()) b->SetAnchoredPosition(portrait ? Vec2{0, -450} : Vec2{0, -200});
}

void SolverHelper::OnDestroy() {
  job_.Drop();
  if (Node* root = root_.Get()) root->Destroy();
}

void SolverHelper::ShowNote(const std::string& key) {
  // The key is kept, not the translated text, so scripts read the same answer in any language.
  answer_ = key;
  if (noteText_) noteText_->SetText(Text(key));
  if (Node* n = note_.Get()) n->SetActive(true);
  noteLeft_ = kNoteSeconds;
}

void SolverHelper::AskWinnable() {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page || purpose_ != Purpose::None || finishing_) return;
  ShowNote("Helper.Thinking");
  noteLeft_ = 1e9f;  // stays until the answer
  purpose_ = Purpose::Ask;
  const qs::Position position = game::TablePosition(*page);
  askedTable_ = TableKey(position);
  job_.Start(position, Rule(), seconds);
}

// The finish is offered for a table in play with nothing in washedCardsList, nothing selected, at
// least one card and no card face down. A table just refused isn't offered again while it stays as
// it is.
bool SolverHelper::AutoFinishOffered() const {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page || finishing_ || purpose_ == Purpose::Finish) return false;
  if (profile::GameData::Instance().state != profile::GameState::Playing || page->MaskBlocking()) return false;
  if (!page->washedCardsList.empty() || !page->SelectedCardsList.empty()) return false;
  bool any = false;
  for (const auto& col : page->DealCardsTotalList)
    for (const game::PokerCard* c : col) {
      if (c->IsBack()) return false;
      any = true;
    }
  return any && TableKey(game::TablePosition(*page)) != refusedTable_;
}

void SolverHelper::AutoFinish() {
  game::NewGamePage* page = game::NewGamePage::Instance();
  // An Ask search leaves the button offered, so the purpose is checked here as well.
  if (!AutoFinishOffered() || purpose_ != Purpose::None) return;
  purpose_ = Purpose::Finish;
  const qs::Position position = game::TablePosition(*page);
  askedTable_ = TableKey(position);
  job_.Start(position, Rule(), seconds);
}

// Replays one solution step as a select and a release on the page, so the game's own handling of a
// move applies. The outcome is checked after both, and a mismatch ends the finish rather than
// letting later steps run on a table the solver didn't expect.
void SolverHelper::PlayNextStep() {
  game::NewGamePage* page = game::NewGamePage::Instance();
  auto stop = [this](const char* key) {
    finishing_ = false;
    steps_.clear();
    if (key) ShowNote(key);
  };
  if (!page || profile::GameData::Instance().state != profile::GameState::Playing) return stop(nullptr);
  if (nextStep_ >= steps_.size()) return stop(nullptr);
  // An undo by the player ends the finish where it is.
  if (page->StepActions.size() < undoSize_) return stop(nullptr);
  const qs::SolutionStep s = steps_[nextStep_++];
  if (s.kind != qs::SolutionStep::Kind::kMove || s.from < 0 || s.from >= game::kColumnCount || s.to < 0 ||
      s.to >= game::kColumnCount)
    return stop("Helper.CantTell");
  auto& col = page->DealCardsTotalList[s.from];
  if (s.count < 1 || s.count > static_cast<int>(col.size())) return stop("Helper.CantTell");
  const int before = profile::GameData::Instance().steps;
  // The run to move is the last s.count cards: with 7 cards and a count of 3, the card at index 4
  // is selected.
  page->OnPlayerSelected(col[col.size() - s.count]);
  if (page->SelectedCardsList.size() != static_cast<size_t>(s.count)) {
    page->CancelSelectCardList(true);
    return stop("Helper.CantTell");
  }
  page->OnPlayerRelease(-1, s.to, false, false, true);
  // An unchanged step counter means the page did not take the move.
  if (profile::GameData::Instance().steps == before) return stop("Helper.CantTell");
  // The new baseline for the undo check: if it is 12 now and 11 before the next step, a move has
  // been undone.
  undoSize_ = page->StepActions.size();
  stepWait_ = kStepTime;
}

// Called each frame, and acts only once the job hands over a result. With holdAnswers set the
// result is left untaken.
void SolverHelper::Collect() {
  if (holdAnswers) return;
  if (auto outcome = job_.Take()) {
    const Purpose purpose = purpose_;
    // Cleared before the early return below, or no later search could start.
    purpose_ = Purpose::None;
    const char* key = outcome->result == qs::SolveResult::kWinnable     ? "Helper.StillWinnable"
                      : outcome->result == qs::SolveResult::kUnwinnable ? "Helper.NoLongerWinnable"
                                                                        : "Helper.CantTell";
    engine::Log::Info(std::string("SolverHelper: ") + key + " after " + std::to_string(outcome->seconds) + " s, " +
                      std::to_string(outcome->nodes) + " positions");
    // A move, an undo or a new game while the search ran: the answer (and
    // its moves) belong to another table and are dropped.
    game::NewGamePage* page = game::NewGamePage::Instance();
    const bool sameTable = page && TableKey(game::TablePosition(*page)) == askedTable_;
    if (purpose == Purpose::Ask) {
      if (sameTable) {
        ShowNote(key);
      } else {
        answer_.clear();
        noteLeft_ = 0;
        if (Node* n = note_.Get()) n->SetActive(false);
      }
    } else if (purpose == Purpose::Finish) {
      if (!sameTable) return;
      if (outcome->result == qs::SolveResult::kWinnable && !outcome->steps.empty()) {
        steps_ = std::move(outcome->steps);
        nextStep_ = 0;
        finishing_ = true;
        // With no wait the first step can play in this same Update, which collects before it
        // plays.
        stepWait_ = 0;
        undoSize_ = page->StepActions.size();
      } else {
        // AutoFinishOffered compares against this key, so the button goes away until the table
        // changes.
        refusedTable_ = askedTable_;
        ShowNote(key);
      }
    }
  }
}

void SolverHelper::Update() {
  const float dt = GetWorld()->GetClock().UnscaledDeltaTime();
  FollowScreen();
  Collect();
  if (finishing_) {
    game::NewGamePage* page = game::NewGamePage::Instance();
    // The wait runs down even while the page is blocked, so a due step plays on the first free
    // frame.
    stepWait_ -= dt;
    if (stepWait_ <= 0 && page && !page->MaskBlocking()) PlayNextStep();
  }
  if (noteLeft_ > 0) {
    noteLeft_ -= dt;
    if (noteLeft_ <= 0)
      if (Node* n = note_.Get()) n->SetActive(false);
  }
  if (Node* b = button_.Get()) {
    const bool offer = AutoFinishOffered();
    if (b->ActiveSelf() != offer) b->SetActive(offer);
  }
}

}  // namespace shell
