/*
 * Credits a won game and presents the result. BuildTemplate makes the node tree and stores the
 * text and button pointers that Show later fills; Show also sets videoReady, which the
 * screen-change layout reads, and showAd, which the next-game click reads. Clicks, the back key
 * and the registered key all end in OnClick, by the indexes given in BuildTemplate. Hide takes
 * back what Show registered and runs its body once, guarded by hidden_.
 */
#include "shell/results/WinPanel.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "game/NewGamePage.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/Saturating.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "game/windeal/WinDealService.h"
#include "shell/localization/LanguageText.h"
#include "shell/panels/AlertPanel.h"
#include "shell/results/UserCoinElement.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"

namespace shell {

using engine::Node;
using engine::Vec2;

namespace {
// Each flight target lies 79 units left of its counter position at the same height (-217 - 79 =
// -296, -437 - 79 = -516), close to the coin icon that CoinPill puts at -72. A counter that is
// moved needs its flight target moved with it.
constexpr Vec2 kCoinFlightPortrait{-296, 513}, kCoinFlightLandscape{-516, 288};
constexpr Vec2 kCounterPortrait{-217, 513}, kCounterLandscape{-437, 288};
// Serves both as the template's place for the coin group and as the first position handed to the
// flight, so the two agree.
constexpr Vec2 kCoinGroupInSheet{0, -182};
}  // namespace

std::string WinPanel::NewRecordLine(const profile::PlayerData::NewRecords& r) {
  std::string line;
  if (r.score) line += L("Win.BestScore");
  if (r.time) {
    if (!line.empty()) line += L("Win.Separator");
    line += L("Win.BestTime");
  }
  // The moves come last, so "Win.And" stands only before them: all three records read score,
  // separator, time, and, moves, while score and time alone are joined by the separator.
  if (r.steps) {
    if (!line.empty()) line += L("Win.And");
    line += L("Win.BestMoves");
  }
  // The prefix is added at the end because the tests above take an empty line to mean that no
  // record has been named yet.
  if (!line.empty()) line = L("Win.New") + line;
  return line;
}

void WinPanel::Show() {
  MarkShown(true);
  engine::World& w = *GetWorld();
  auto& player = profile::PlayerData::Instance();
  auto& data = profile::GameData::Instance();
  // 2. Whether a coin video can be offered.
  videoReady = (player.VideoRewardPlayCount <= profile::AppConfig::VideoRewardPlayCount && PromoCalls::VideoAdEnable()) ||
               PromoCalls::RewardAdHasReady();
  // 3.
  PromoCalls::LoadBannerAd(true);
  data.IsContinue = false;
  RegisterScreenChangeAction();
  // 4-5. Time bonus and the win.
  data.score = profile::SaturatingAdd(data.score, AppGameRoot::TimeBonus(data.playTotalTime));
  // The score must already hold the time bonus here, as this is the value that is recorded. The
  // returned flags choose the text colours and the record line, and the bests are read only after
  // this call.
  records = player.RecordGameWon(data.score);
  if (data.state == profile::GameState::Win) data.state = profile::GameState::LevelClear;  // credited
  // 6. Texts.
  auto set = [](engine::Text* t, const std::string& s, bool record) {
    if (!t) return;
    t->SetText(s);
    t->SetColor(record ? style::Record : style::PrimaryText);
  };
  set(BestScoreText, std::to_string(player.GetBestScore()), records.score);
  set(BestMoveText, std::to_string(player.GetBestStep()), records.steps);
  set(BestTimeText, game::AppGameHelper::CaculateTime(static_cast<float>(player.GetBestTime()), false), records.time);
  set(YourScoreText, std::to_string(data.score), false);
  set(YourMoveText, std::to_string(data.steps), false);
  set(YourTimeText, game::AppGameHelper::CaculateTime(static_cast<float>(data.playTotalTime), false), false);
  // 7.
  if (NewRecordText) NewRecordText->SetText(NewRecordLine(records));
  // 8-9. Sound and coins.
  engine::Weak<WinPanel> self(this);
  // The panel may be closed before the 0.7 delay is over; the weak handle is then empty and no
  // sound is played.
  if (auto* timers = w.FindService<engine::Timers>())
    timers->After(0.7, [self] {
      if (self) self->PlayOnShot("fireboom");
    }, this);
  if (CoinText) {
    CoinText->SetText("+" + std::to_string(profile::AppConfig::WinCoin));
    // The parent of the text node is the whole pill, so the coin picture flies together with its
    // number.
    coinFlight_.Start(GetNode(), CoinText->GetNode()->Parent(),
                      {kCoinGroupInSheet, kCoinFlightPortrait, kCoinFlightLandscape}, [self] {
                        if (self) self->PlayOnShot("addcoins");
                      });
  }
  // Just one of the two branches adds the coins: the counter does it inside AddCoinDelay, and
  // without a counter the balance is raised directly, so the award does not depend on the display.
  if (Counter) Counter->AddCoinDelay(1.5f, profile::AppConfig::WinCoin);
  else profile::CommonSetting::Instance().Coin += profile::AppConfig::WinCoin;
  // 10-11.
  if (AppGameRoot* root = AppGameRoot::Instance()) showAd = root->ShowWinAd();
  auto& templates = engine::Templates::Of(w);
  if (templates.Has("Prefabs/Firework"))
    if (Node* fx = templates.Instantiate("Prefabs/Firework", GetNode())) {
      // PanelRoot creates UIMask as child 0 and Fit as child 1, so index 1 pushes Fit up by one.
      fx->SetSiblingIndex(1);  // above the dimming, below the sheet
      PariticeSystem = fx;
    }
  // Acts like the back key. The handler holds a plain this, so it has to be unregistered before
  // the panel goes.
  RegisterKey("WinPanel", [this] { OnClick(1); });
}

void WinPanel::DeviceChangeOnOnScreenChange() {
  BasePopupPanel::DeviceChangeOnOnScreenChange();
  Node* root = GetNode();
  if (!root || root->IsDestroying()) return;
  const bool portrait = IsPortraitLayout(GetWorld());
  FitSheet();
  coinFlight_.Refit();
  coinTargetPos = portrait ? kCounterPortrait : kCounterLandscape;
  if (Counter) Counter->GetNode()->SetAnchoredPosition(coinTargetPos);
  // At most one of the two video buttons is active: the one inside the sheet in portrait, the one
  // beside it in landscape, and neither when no video can be offered.
  if (BtnVideoGo1) BtnVideoGo1->SetActive(videoReady && portrait);
  if (BtnVideoGo2) BtnVideoGo2->SetActive(videoReady && !portrait);
  // Without the coin video in the sheet the next-game button moves up into its place.
  if (Node* next = root->Find("Fit/Sheet/BtnNext"))
    next->SetAnchoredPosition({0, videoReady && portrait ? -350.f : -320.f});
}

void WinPanel::Hide() {
  // A second call, for instance from another click, must not unregister and destroy again.
  if (hidden_) return;
  hidden_ = true;
  MarkShown(false);
  CancelScreenChangeEvent();
  PromoCalls::LoadBannerAd(false);
  UnRegisterKey("WinPanel");
  if (GetNode()) GetNode()->SetActive(false);
  if (Node* fx = PariticeSystem.Get()) fx->Destroy();
  DestroySelfGo();
}

void WinPanel::OnDestroy() {
  // Covers a panel that is destroyed without Hide, since the key handler would otherwise keep a
  // pointer to it.
  UnRegisterKey("WinPanel");
  BasePopupPanel::OnDestroy();
}

void WinPanel::OnClick(int index) {
  // Page and world are fetched before any case calls Hide, so the work after closing need not ask
  // the panel's node for them.
  game::NewGamePage* page = game::NewGamePage::Instance();
  engine::World& w = *GetWorld();
  switch (index) {
    case 0: Hide(); break;
    case 1:
      Hide();
      if (page) {
        page->ClearGame();
        page->ShowNewGameEffect(true);
      }
      break;
    case 2:
      Hide();
      game::StartNextGameAfterWin(w, !showAd);
      break;
    case 4: {
      AppGameRoot* root = AppGameRoot::Instance();
      // The alert appears both when there is no root and when the video call returns false. The
      // panel stays open in this case.
      if (!root || !root->PlayFreeCoinVideo())
        if (AlertPanel* alert = AlertPanel::Instance(w)) alert->Show(AlertStatus::NoVideoAlert);
      break;
    }
    default: break;
  }
}

namespace {

engine::SpritePtr GameSprite(engine::World& w, const std::string& name) {
  auto* res = w.FindService<engine::Resources>();
  return res ? res->GetSpriteByName("GameScreen", name) : nullptr;
}

// A coin and its number, in a rounded pill.
Node* CoinPill(engine::World& w, Node* parent, const std::string& name, Vec2 pos, engine::Text** text) {
  Node* pill = parent->CreateChild(name);
  pill->SetSize({200, 60});
  pill->SetAnchoredPosition(pos);
  auto* bg = RoundedShape::Attach(pill, style::Rounded::Fill, {0, 0, 0, 0.45f});
  bg->SetRaycastTarget(false);
  Node* icon = pill->CreateChild("icon_coin");
  icon->SetSize({52, 52});
  icon->SetAnchoredPosition({-72, 0});
  auto* img = icon->AddComponent<engine::Image>(GameSprite(w, "icon_coin"));
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  *text = kit::Label(pill, "CoinText", {24, 0}, {130, 48}, style::BodySize, style::Gold, "", "0",
                     engine::TextAnchor::MiddleCenter);
  return pill;
}

}  // namespace

engine::Node* WinPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "WinPanel", 0.6f);
  auto* panel = root->AddComponent<WinPanel>();
  Node* fit = kit::Fit(root);
  // Positions count from the sheet's centre, so y runs from 420 at the top to -420. The title, 170
  // from the top, is centred at 250, below the cup's centre at 330.
  Node* sheet = kit::Sheet(fit, {620, 840});
  kit::SetSheetColor(sheet, style::SheetHeader);
  if (auto* res = world.FindService<engine::Resources>()) {
    Node* cup = sheet->CreateChild("Cup");
    cup->SetSize({150, 150});
    cup->SetAnchoredPosition({0, 330});
    auto* img = cup->AddComponent<engine::Image>(res->GetSprite("Textures/DailyChallenge/cup3"));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
  }
  engine::Text* title = kit::Title(sheet, "Win.Title", 170);
  title->SetColor(style::Gold);
  title->SetFontSize(48);
  // Label derived the best-fit range from the normal title size, so the range is set again to
  // match the new font size.
  title->SetBestFit(true, 24, 48);

  // The table: caption | this game | best.
  const float top = 160, rowH = 70;
  const float cols[3] = {-180, 40, 210};
  kit::Label(sheet, "HeadThis", {cols[1], top}, {170, 40}, style::SmallSize, {1, 1, 1, 0.7f}, "Win.ThisGame");
  kit::Label(sheet, "HeadBest", {cols[2], top}, {170, 40}, style::SmallSize, {1, 1, 1, 0.7f}, "Win.Best");
  const char* captions[3] = {"Win.Score", "Win.Time", "Win.Moves"};
  // These arrays and the captions share the row index, in the order score, time, moves; a change
  // of order has to be made in all of them.
  engine::Text** yours[3] = {&panel->YourScoreText, &panel->YourTimeText, &panel->YourMoveText};
  engine::Text** bests[3] = {&panel->BestScoreText, &panel->BestTimeText, &panel->BestMoveText};
  const char* yourNames[3] = {"YourScoreText", "YourTimeText", "YourMoveText"};
  const char* bestNames[3] = {"BestScoreText", "BestTimeText", "BestMoveText"};
  for (int r = 0; r < 3; ++r) {
    // Gives rows at 90, 20 and -50, each 60 high with a gap of 10; the record line follows at -124
    // and the coin group at -182.
    const float y = top - rowH * (r + 1);
    kit::Box(sheet, "Row" + std::to_string(r), {0, y}, {560, rowH - 10}, {1, 1, 1, 0.08f});
    // The caption keeps a margin from the row's left edge.
    kit::Label(sheet, std::string("Caption") + captions[r], {cols[0] + 16, y}, {170, 50}, style::BodySize,
               {1, 1, 1, 0.85f}, captions[r], "", engine::TextAnchor::MiddleLeft);
    *yours[r] = kit::Label(sheet, yourNames[r], {cols[1], y}, {170, 50}, style::BodySize, style::PrimaryText, "", "0");
    *bests[r] = kit::Label(sheet, bestNames[r], {cols[2], y}, {170, 50}, style::BodySize, style::PrimaryText, "", "0");
  }
  panel->NewRecordText = kit::Label(sheet, "NewRecordText", {0, top - rowH * 4 - 4}, {560, 44}, style::SmallSize + 2,
                                    style::Record, "", "");

  // The awarded coins (they fly to the counter) and the counter itself.
  engine::Text* coinText = nullptr;
  // Both pills are children of the root and created after Fit, so they lie above the sheet and can
  // be placed outside it.
  CoinPill(world, root, "CoinGroup", kCoinGroupInSheet, &coinText)->SetSize({170, 60});
  panel->CoinText = coinText;
  engine::Text* counterText = nullptr;
  Node* counter = CoinPill(world, root, "UserCoinElement", kCounterPortrait, &counterText);
  panel->Counter = counter->AddComponent<UserCoinElement>();
  panel->Counter->CoinText = counterText;

  panel->BtnVideoGo1 = kit::Button(panel, sheet, "BtnVideoGo1", {0, -262}, {440, 80}, ButtonKind::Gold,
                                   "Win.FreeCoins", 4);
  // Spans x from 340 to 600, to the right of the sheet's edge at 310. It shares index 4 with the
  // button in the sheet.
  panel->BtnVideoGo2 = kit::Button(panel, fit, "BtnVideoGo2", {470, -200}, {260, 80}, ButtonKind::Gold,
                                   "Win.FreeCoins", 4);
  kit::Button(panel, sheet, "BtnNext", {0, -350}, {440, style::ButtonHeight}, ButtonKind::Primary, "Win.NextGame", 2);
  Node* close = kit::CloseButton(panel, sheet, 0);
  close->GetComponent<engine::Image>()->SetColor({1, 1, 1, 0.2f});
  // The names must match those given in CloseButton, because the result of Find is used without a
  // check.
  for (const char* bar : {"Bar1", "Bar2"}) close->Find(bar)->GetComponent<engine::Image>()->SetColor(style::PrimaryText);
  return root;
}

}  // namespace shell
