// The daily win panel's template: the crown (and the gem for a win on the day
// itself) over the title and the day line, this game against the bests, the
// coins, the way back to the calendar, the next game and a promoted game.
#include "daily/DailyChallengeWinPanel.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/results/UserCoinElement.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"

namespace daily {

using engine::Node;
using engine::Vec2;
namespace kit = shell::kit;
namespace style = shell::style;
using shell::ButtonKind;

namespace {

// The counter hangs on the root node and not on the sheet, so this offset does not follow the
// sheet's position.
constexpr Vec2 kCounterPortrait{-217, 513};

// Gives null when the world has no Resources service; CoinPill passes the result on to its Image
// as it is.
engine::SpritePtr GameSprite(engine::World& w, const std::string& name) {
  auto* res = w.FindService<engine::Resources>();
  return res ? res->GetSpriteByName("GameScreen", name) : nullptr;
}

// Builds a rounded background with a coin icon and a number that starts at "0". The pill is the
// return value and the number's label comes back through `text`, which must not be null.
Node* CoinPill(engine::World& w, Node* parent, const std::string& name, Vec2 pos, engine::Text** text) {
  Node* pill = parent->CreateChild(name);
  pill->SetSize({200, 60});
  pill->SetAnchoredPosition(pos);
  // The background and the icon take no raycasts, so the pill does not catch taps.
  shell::RoundedShape::Attach(pill, style::Rounded::Fill, {0, 0, 0, 0.45f})->SetRaycastTarget(false);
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

// The parent argument is not used; kit::PanelRoot makes the root. The panel component is added
// before the widgets because its fields collect their pointers and the buttons take it as their
// target.
engine::Node* DailyChallengeWinPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "DailyChallengeWinPanel", 180 / 255.f);
  auto* panel = root->AddComponent<DailyChallengeWinPanel>();
  // MaskImage stays null when the root has no child named UIMask.
  if (Node* mask = root->Find("UIMask")) panel->MaskImage = mask->GetComponent<engine::Image>();
  Node* fit = kit::Fit(root);
  Node* sheet = kit::Sheet(fit, {620, 900});
  kit::SetSheetColor(sheet, style::SheetHeader);
  panel->PanelTransform = sheet;

  // The fields hold nodes and not images, so the crown and the gem can each be switched on or off
  // as a whole.
  panel->CrownImage = kit::Picture(sheet, "CrownImage", {0, 372}, {130, 130}, "DailyChallenge", "crown")->GetNode();
  panel->RubyImage = kit::Picture(sheet, "RubyImage", {92, 336}, {64, 64}, "DailyChallenge", "gem")->GetNode();
  engine::Text* title = kit::Title(sheet, "Win.Title", 160);
  title->SetColor(style::Gold);
  title->SetFontSize(46);
  // A long translated title may shrink from 46 down to 24 to fit its box.
  title->SetBestFit(true, 24, 46);
  panel->WinDealText = kit::Label(sheet, "WinDealText", {0, 228}, {560, 60}, style::BodySize - 2, style::PrimaryText,
                                  "", "", engine::TextAnchor::MiddleCenter, true);

  // Heading height, row pitch and column centres of the score table; a change of `top` or `rowH`
  // moves the rows and the record line together.
  const float top = 170, rowH = 64;
  const float cols[3] = {-180, 40, 210};
  kit::Label(sheet, "HeadThis", {cols[1], top}, {170, 36}, style::SmallSize, {1, 1, 1, 0.7f}, "Win.ThisGame");
  kit::Label(sheet, "HeadBest", {cols[2], top}, {170, 36}, style::SmallSize, {1, 1, 1, 0.7f}, "Win.Best");
  const char* captions[3] = {"Win.Score", "Win.Time", "Win.Moves"};
  // These arrays run in parallel with `captions`: index r must mean the same measure in all five,
  // or a value lands beside the wrong caption. They hold the addresses of the panel's fields so
  // that the loop can fill them.
  engine::Text** yours[3] = {&panel->YourScoreText, &panel->YourTimeText, &panel->YourMoveText};
  engine::Text** bests[3] = {&panel->BestScoreText, &panel->BestTimeText, &panel->BestMoveText};
  const char* yourNames[3] = {"YourScoreText", "YourTimeText", "YourMoveText"};
  const char* bestNames[3] = {"BestScoreText", "BestTimeText", "BestMoveText"};
  for (int r = 0; r < 3; ++r) {
    // The heading takes the first step, so rows 0, 1 and 2 lie at y = 106, 42 and -22.
    const float y = top - rowH * (r + 1);
    // The bar is 54 high on a pitch of 64, which leaves a gap of 10 between rows.
    kit::Box(sheet, "Row" + std::to_string(r), {0, y}, {560, rowH - 10}, {1, 1, 1, 0.08f});
    kit::Label(sheet, std::string("Caption") + captions[r], {cols[0], y}, {190, 46}, style::BodySize,
               {1, 1, 1, 0.85f}, captions[r], "", engine::TextAnchor::MiddleLeft);
    *yours[r] = kit::Label(sheet, yourNames[r], {cols[1], y}, {170, 46}, style::BodySize, style::PrimaryText, "", "0");
    *bests[r] = kit::Label(sheet, bestNames[r], {cols[2], y}, {170, 46}, style::BodySize, style::PrimaryText, "", "0");
  }
  // One step below the last row, raised by 4: 170 - 256 + 4 = -82. It starts without text.
  panel->NewRecordText = kit::Label(sheet, "NewRecordText", {0, top - rowH * 4 + 4}, {560, 40}, style::SmallSize + 2,
                                    style::Record, "", "");

  engine::Text* coinText = nullptr;
  CoinPill(world, root, "CoinGroup", {0, -150}, &coinText)->SetSize({170, 60});
  panel->CoinText = coinText;
  // The counter is the same pill with a UserCoinElement on top, which needs the pill's label as
  // its CoinText.
  engine::Text* counterText = nullptr;
  Node* counter = CoinPill(world, root, "UserCoinElement", kCounterPortrait, &counterText);
  panel->Counter = counter->AddComponent<shell::UserCoinElement>();
  panel->Counter->CoinText = counterText;

  // Both video buttons send kVideoButton, so OnClick cannot tell them apart. The first lies within
  // the sheet; the second hangs on `fit` at x = 470, beside the sheet, which is 620 wide.
  panel->BtnVideoGo1 = kit::Button(panel, sheet, "BtnVideoGo1", {0, -222}, {440, 76}, ButtonKind::Gold,
                                   "Win.FreeCoins", kVideoButton);
  panel->BtnVideoGo2 = kit::Button(panel, fit, "BtnVideoGo2", {470, -200}, {260, 80}, ButtonKind::Gold,
                                   "Win.FreeCoins", kVideoButton);
  // The last argument is the index that OnClick receives, so a renumbered button needs the same
  // change there.
  kit::Button(panel, sheet, "BtnCalendar", {0, -310}, {440, style::ButtonHeight}, ButtonKind::Primary,
              "DailyChallenge.Title", 4);
  Node* next = kit::Button(panel, sheet, "BtnNext", {70, -400}, {300, 72}, ButtonKind::Secondary, "Win.NextGame", 2);
  next->GetComponent<engine::Image>()->SetColor(style::PrimaryText);
  if (auto* t = next->Find("Text")) t->GetComponent<engine::Text>()->SetColor(style::PrimaryText);
  // A promoted game's icon beside the next-game button.
  panel->BtnMoreGame = kit::Button(panel, sheet, "BtnMoreGame", {-170, -400}, {84, 84}, ButtonKind::Plain, "", 3);
  // The icon is 76 wide in a button of 84, which leaves a rim of 4 on each side. The image is kept
  // in the panel so that its sprite can be replaced.
  panel->MoreGameIcon = kit::Picture(panel->BtnMoreGame, "Icon", {0, 0}, {76, 76}, "GameScreen", "icon_moregame");
  Node* close = kit::CloseButton(panel, sheet, 0);
  close->GetComponent<engine::Image>()->SetColor({1, 1, 1, 0.2f});
  // Relies on kit::CloseButton making children named Bar1 and Bar2, each with an Image.
  for (const char* bar : {"Bar1", "Bar2"}) close->Find(bar)->GetComponent<engine::Image>()->SetColor(style::PrimaryText);
  return root;
}

}  // namespace daily
