/*
 * Builds the page's node tree from code and hands its parts to the page. BuildGameScene registers
 * sprite folders and the card template, then creates the root, background, top bar, table, bottom
 * bar and input masks in that order, because sibling order also settles what lies over what. The
 * page component is added near the end and receives its references one by one; its Start reads
 * positions and buttons from them, so they must be set before Start runs. A bare world needs
 * EnsureGameServices first. Captions and pictures are looked up once, during the build, and a
 * missing picture or text leaves the tree's shape unchanged.
 */
#include "game/GameScene.h"

#include <string>

#include "engine/app/AppLifecycle.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/TextEngine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/screen/Screen.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameCommands.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "game/ScaleEff.h"
#include "game/input/ButtonDouble.h"
#include "game/input/DragCorrector.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"

namespace game {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kFont = "Fonts/MuseoSans_700";

// Gives null when the world has no Resources service, so the tree can still be built without
// pictures, for instance on a bare test world.
engine::SpritePtr TableSprite(engine::World& w, const std::string& name) {
  auto* res = w.FindService<engine::Resources>();
  return res ? res->GetSpriteByName("GameScreen", name) : nullptr;
}

// The hook is asked at the moment of the call and the answer is copied into the label. Texts
// therefore follow the localisation hook only if it was filled in before the scene is built; an
// unset hook or an empty answer gives the English fallback.
std::string Local(const std::string& key, const std::string& fallback) {
  if (auto& loc = NewGamePage::Hooks().localText) {
    std::string t = loc("UI", key);
    if (!t.empty()) return t;
  }
  return fallback;
}

// Makes a one-line label that takes no touches. With raycasts left on, a caption would catch the
// press meant for the button or card under it.
engine::Text* AddText(Node* parent, const std::string& name, Vec3 pos, Vec2 size, int fontSize, const std::string& text,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  Node* n = parent->CreateChild(name);
  n->SetLocalPosition(pos);
  n->SetSize(size);
  auto* t = n->AddComponent<engine::Text>(text);
  t->SetFont(kFont);
  t->SetFontSize(fontSize);
  t->SetAlignment(align);
  t->SetWrap(false);
  t->SetRaycastTarget(false);
  return t;
}

// A bottom-bar button: a touch area with an icon and a caption. The button's
// place (its origin, 70 units above the screen's bottom edge) is the table's;
// the touch area and the pictures hang below it so that the whole button stays
// within the lowest kBarHeight units, under the lowest card of a squeezed column.
Node* AddBarButton(engine::World& w, Node* bar, const std::string& name, const std::string& icon,
                   const std::string& caption, engine::Text** label = nullptr) {
  Node* b = bar->CreateChild(name);
  b->SetSize({112, NewGamePage::kBarHeight});
  // The pivot is the origin's height as a share of the bar's height, so the node's own position
  // stays at the origin while its area reaches down to the screen's edge. Were the bar 100 units
  // high with its origin at 70, the pivot would be 0.7 and the centre offset below 50 - 70 = -20.
  b->SetPivot({0.5f, NewGamePage::kBarOriginY / NewGamePage::kBarHeight});
  auto* area = b->AddComponent<engine::Image>();
  // Fully transparent, yet still the surface that receives the press: the icon and the caption
  // both have raycasts switched off.
  area->SetColor({1, 1, 1, 0});
  const float centre = NewGamePage::kBarHeight * 0.5f - NewGamePage::kBarOriginY;
  Node* ic = b->CreateChild("Icon");
  ic->SetLocalPosition({0, centre + 11, 0});
  ic->SetSize({46, 46});
  auto* iconImg = ic->AddComponent<engine::Image>(TableSprite(w, icon));
  iconImg->SetRaycastTarget(false);
  iconImg->SetPreserveAspect(true);
  // The caption stays within the button's width (the outer buttons of
  // landscape sit 58 units from the screen's edge); long words shrink.
  engine::Text* t = AddText(b, "Text", {0, centre - 24, 0}, {NewGamePage::kBarCaptionWidth, 24}, 19, caption);
  // Best fit lets the size drop as far as 12 for a long word and caps it at kBarCaptionSize for a
  // short one.
  t->SetBestFit(true, 12, NewGamePage::kBarCaptionSize);
  auto* button = b->AddComponent<engine::Button>();
  // The button's state colours go to the icon, since tinting the invisible touch area would show
  // nothing.
  button->SetTargetGraphic(iconImg);
  if (label) *label = t;
  return b;
}

// The mask covers its parent and starts inactive. Once active, its image catches the touches even
// with zero alpha, so showing and hiding the node is what blocks and frees the input beneath.
Node* AddMask(Node* parent, const std::string& name, engine::Color c = {0, 0, 0, 0}) {
  Node* m = parent->CreateChild(name);
  m->FillParent();
  auto* img = m->AddComponent<engine::Image>();
  img->SetColor(c);
  m->SetActive(false);
  return m;
}

}  // namespace

// May be called repeatedly: a short name that is already registered keeps its directory, so a
// caller can point one elsewhere beforehand. Without a Resources service nothing is registered.
void RegisterGameSpriteDirectories(engine::World& world) {
  auto* res = world.FindService<engine::Resources>();
  if (!res) return;
  if (!res->HasSpriteDirectory("Card")) res->RegisterSpriteDirectory("Card", "Textures/GameScreen/Card");
  if (!res->HasSpriteDirectory("GameScreen"))
    res->RegisterSpriteDirectory("GameScreen", "Textures/GameScreen/GamePage_Verandole");
  if (!res->HasSpriteDirectory("StandardCard"))
    res->RegisterSpriteDirectory("StandardCard", "Textures/GameScreen/StandCard");
  if (!res->HasSpriteDirectory("FourColorCard"))
    res->RegisterSpriteDirectory("FourColorCard", "Textures/GameScreen/FourColorCard");
}

// Adds just the services that are absent, so a world that already has its own Screen or Resources
// keeps them. The resource root counts only when Resources is created here; a null root becomes an
// empty string.
void EnsureGameServices(engine::World& world, const char* resourceRoot) {
  if (!world.FindService<engine::Screen>()) world.EmplaceService<engine::Screen>();
  if (!world.FindService<engine::AppLifecycle>()) world.EmplaceService<engine::AppLifecycle>();
  if (!world.FindService<engine::TweenManager>()) world.EmplaceService<engine::TweenManager>();
  if (!world.FindService<engine::Timers>()) world.EmplaceService<engine::Timers>();
  if (!world.FindService<engine::PointerInput>()) world.EmplaceService<engine::PointerInput>(world);
  if (!world.FindService<engine::Resources>())
    world.EmplaceService<engine::Resources>(resourceRoot ? std::string(resourceRoot) : std::string());
  engine::Templates::Of(world);
  // The page measures its captions at its first layout, inside a world update,
  // where no service may be added.
  engine::TextEngine::Of(world);
}

NewGamePage* BuildGameScene(engine::World& w) {
  RegisterGameSpriteDirectories(w);
  auto& templates = engine::Templates::Of(w);
  // The template belongs to the world, not to the scene, so building a second scene in the same
  // world must not register it again.
  if (!templates.Has("Prefabs/NewPokerCard")) templates.Register("Prefabs/NewPokerCard", BuildPokerCardTemplate);

  // The orientation watcher lives for the whole run.
  if (!PhoneScreenChange::Instance) {
    // Created only while no instance exists and kept across scene loads, so a rebuilt scene finds
    // the same watcher and adds no second one.
    Node* watcher = w.CreateNode("PhoneScreenChange");
    watcher->AddComponent<PhoneScreenChange>();
    w.DontDestroyOnLoad(watcher);
  }

  Node* root = w.CreateNode("UIParent");
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetReferenceResolution(NewGamePage::PortraitScreen);
  // A screen wider than 9:16 is fitted by height (1), others by width (0), so the reference area
  // stays fully visible. 1080x1920 gives 0.5625, which is not above the limit, hence width;
  // 1920x1080 gives 1.78, hence height. The max guards against division by a zero height.
  if (auto* screen = w.FindService<engine::Screen>())
    scaler->SetMatchWidthOrHeight(static_cast<float>(screen->Width()) / std::max(1, screen->Height()) > 720.f / 1280.f
                                      ? 1.f
                                      : 0.f);
  root->AddComponent<DragCorrector>();

  // Table background, also the double-tap target.
  Node* bg = root->CreateChild("Background");
  // As the first child of the root it lies behind the rest of the page and gets the touches that
  // nothing above it takes.
  bg->FillParent();
  auto* bgImg = bg->AddComponent<engine::Image>(
      w.FindService<engine::Resources>() ? w.Service<engine::Resources>().GetSprite("Textures/GameScreen/background_0")
                                         : nullptr);
  const int bgIndex = profile::CommonSetting::Instance().Background;
  // A stored index outside 0 to 4 is replaced by 1: both -1 and 7 give colour 1, while 4 gives
  // colour 4.
  bgImg->SetColor(profile::AppConfig::BackgroundColor[bgIndex >= 0 && bgIndex < 5 ? bgIndex : 1]);
  // Only the detector is placed here; the page's Start connects its double-click callback.
  bg->AddComponent<ButtonDouble>();

  // Top bar: score, moves, time; the clock and the battery.
  Node* top = root->CreateChild("Top");
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  // The group hangs from the top edge, so its distance to that edge stays the same on taller
  // screens. With a centred pivot its 100 units reach from 20 to 120 below the edge.
  top->SetAnchoredPosition({0, -70});
  top->SetSize({720, 100});
  // The page places the group above the pile row in portrait and in the
  // bottom bar in landscape, where the columns reach the top.
  Node* stats = top->CreateChild("Stats");
  // Three columns 140 units apart with labels 136 wide, which leaves 4 units between neighbours.
  // The captions are translated, while the values start at zero and are rewritten by the page.
  engine::Text* scoreLabel = AddText(stats, "ScoreLabel", {-140, -10, 0}, {136, 24}, 17, Local("Play.Score", "Score"));
  engine::Text* scoreValue = AddText(stats, "scoreValueNumber", {-140, -36, 0}, {136, 30}, 25, "0");
  engine::Text* movesLabel = AddText(stats, "MovesLabel", {0, -10, 0}, {136, 24}, 17, Local("Play.Moves", "Moves"));
  engine::Text* movesValue = AddText(stats, "stepCountsNumber", {0, -36, 0}, {136, 30}, 25, "0");
  engine::Text* timeLabel = AddText(stats, "TimeLabel", {140, -10, 0}, {136, 24}, 17, Local("Play.Time", "Time"));
  engine::Text* timeValue = AddText(stats, "clockValueNumber", {140, -36, 0}, {136, 30}, 25, "00:00");
  for (engine::Text* t : {scoreLabel, movesLabel, timeLabel}) t->SetColor({1, 1, 1, 0.75f});
  Node* status = top->CreateChild("Status");
  status->SetLocalPosition({0, 45, 0});
  engine::Text* clock = AddText(status, "CurrentTimeText", {-305, -9, 0}, {76, 24}, 17, "00:00");
  clock->SetColor({1, 1, 1, 0.8f});
  Node* battery = top->CreateChild("BatteryBg");
  battery->SetLocalPosition({315, 36, 0});
  battery->SetSize({36, 16});
  auto* batteryFrame = battery->AddComponent<engine::Image>();
  batteryFrame->SetColor({1, 1, 1, 0.35f});
  batteryFrame->SetRaycastTarget(false);
  Node* fill = battery->CreateChild("Fill");
  // The fill is 4 units smaller than the frame both ways, leaving a border of 2 units around it.
  fill->SetSize({32, 12});
  auto* fillImg = fill->AddComponent<engine::Image>();
  // Filled horizontally, so the page can show the battery level through the fill amount without
  // resizing the node.
  fillImg->SetType(engine::ImageType::Filled);
  fillImg->SetFillMethod(engine::FillMethod::Horizontal);
  fillImg->SetRaycastTarget(false);
  Node* charge = battery->CreateChild("Charge");
  charge->SetSize({10, 14});
  charge->AddComponent<engine::Image>()->SetColor({1, 0.85f, 0.2f, 1});
  charge->SetActive(false);

  // Middle: the places, the card layers and the win and hint texts.
  Node* middle = root->CreateChild("Middle");
  middle->SetAnchors({0.5f, 1}, {0.5f, 1});
  // The table's origin lies 640 units below the top edge, which is the middle of a 1280-unit
  // screen. Positions under this node are measured from there: the column places at y 415 stand
  // 225 units below the top.
  middle->SetAnchoredPosition({0, -640});
  middle->SetSize({0, 0});
  Node* places = middle->CreateChild("Places");
  std::array<Node*, kColumnCount> columnPlaces{};
  for (int c = 0; c < kColumnCount; ++c) {
    Node* p = places->CreateChild("dealcardbgground" + std::to_string(c));
    // The places are 71 units apart: column 0 is at -319.5, column 1 at -248.5 and a tenth at
    // 319.5, so ten columns are symmetrical about the origin. The page measures its column
    // interval from the first two places, so moving them moves its geometry too.
    p->SetLocalPosition({71.f * c - 319.5f, 415, 0});
    p->SetSize(PokerCard::CommonCardSize);
    p->AddComponent<engine::Image>(TableSprite(w, "place_empty"));
    // The page binds this button to the column's index, which lets a press on an empty column
    // count as a press on that column.
    p->AddComponent<engine::Button>();
    columnPlaces[c] = p;
  }
  Node* collectPlace = places->CreateChild("cardCollectionbgground");
  collectPlace->SetLocalPosition({-258, 525, 0});
  collectPlace->SetSize(PokerCard::CommonCardSize);
  // The finished runs' place is only a picture and lets touches through.
  collectPlace->AddComponent<engine::Image>(TableSprite(w, "place_collect"))->SetRaycastTarget(false);
  Node* stockPlace = places->CreateChild("btnResetBackCards");
  stockPlace->SetLocalPosition({216, 525, 0});
  stockPlace->SetSize(PokerCard::CommonCardSize);
  stockPlace->AddComponent<engine::Image>(TableSprite(w, "place_stock"));

  // The layers have no size and share one origin, so a card keeps the same local coordinates when
  // it moves from one to another. They are stacked in order of creation: the selection layer comes
  // after the columns, so a lifted run is drawn over them.
  auto layer = [&](const std::string& name) {
    Node* n = middle->CreateChild(name);
    n->SetSize({0, 0});
    return n;
  };
  std::array<Node*, kColumnCount> columnLayers{};
  for (int c = 0; c < kColumnCount; ++c) columnLayers[c] = layer("DealArea" + std::to_string(c));
  Node* collectLayer = layer("CollectAreaStorage");
  Node* stockLayer = layer("WashCardsStorage");
  Node* dealLayer = layer("DealCardsStorage");
  Node* selectLayer = layer("SelectListStorage");
  Node* checkLayer = layer("CheckStorage");
  // The celebrations' layer sits at the middle of the screen in every
  // orientation (the table frame's origin does not in landscape), above the
  // table's cards and below the bottom bar.
  Node* animationLayer = root->CreateChild("AnimationStorage");
  animationLayer->SetSize({0, 0});
  animationLayer->SetSiblingIndex(middle->SiblingIndex() + 1);
  // Created after the card layers, so the text appears over the cards; it stays hidden until a
  // game is won.
  Node* winNode = middle->CreateChild("WinText");
  winNode->SetLocalPosition({0, 0, 0});
  winNode->SetSize({640, 120});
  auto* winText = winNode->AddComponent<engine::Text>(Local("Play.Win", "You won!"));
  winText->SetFont(kFont);
  winText->SetFontSize(72);
  winText->SetAlignment(engine::TextAnchor::MiddleCenter);
  winText->SetColor(engine::Color::Rgb255(255, 214, 90));
  winText->SetRaycastTarget(false);
  winNode->SetActive(false);

  // Bottom bar.
  Node* bottom = root->CreateChild("Bottom");
  // The bar spans the page's width; its buttons sit around its centre.
  bottom->SetAnchors({0, 0}, {1, 0});
  bottom->SetAnchoredPosition({0, 70});
  bottom->SetSizeDelta({0, 140});
  // The bar's picture covers the lowest kBarHeight units only.
  Node* bottomBg = bottom->CreateChild("BottomBg");
  bottomBg->SetAnchors({0, 0}, {1, 0});
  // The pivot at the lower edge makes the picture grow upwards from the screen's edge by its own
  // height.
  bottomBg->SetPivot({0.5f, 0});
  bottomBg->SetSizeDelta({0, NewGamePage::kBarHeight});
  bottomBg->SetAnchoredPosition({0, 0});
  bottomBg->AddComponent<engine::Image>(TableSprite(w, "bg_bottombar"))->SetRaycastTarget(false);
  engine::Text* hintText = AddText(bottom, "HintDescText", {0, 40, 0}, {600, 34}, 24, "");
  Node* btnSetting = AddBarButton(w, bottom, "btnSetting", "icon_setting", Local("Play.Setting", "Settings"));
  // The theme button (its place keeps the name of the daily challenge's).
  Node* btnDaily = AddBarButton(w, bottom, "btnDailyChallenge", "icon_theme", Local("Play.Theme", "Themes"));
  Node* btnStart = AddBarButton(w, bottom, "btnStartGame", "icon_newgame", Local("Play.NewGame", "New game"));
  // The pulse on this button is switched by the page: on while it waits for a game, off once one
  // starts.
  auto* effect = btnStart->AddComponent<ScaleEff>();
  effect->Init(1.05f, 0.95f, 0.2f, false);
  Node* btnHint = AddBarButton(w, bottom, "btnHint", "icon_hint", Local("Play.Hint", "Hint"));
  engine::Text* undoLabel = nullptr;
  Node* btnUndo = AddBarButton(w, bottom, "btnPopStep", "icon_undo", Local("Play.Undo", "Undo"), &undoLabel);
  Node* btnMore = AddBarButton(w, bottom, "btnMoreGame", "icon_moregame", Local("Play.MoreGame", "More"));
  // The buttons sit 140 units apart; at 112 wide they leave gaps of 28. The new-game button is not
  // moved and so takes the centre.
  btnSetting->SetLocalPosition({-280, 0, 0});
  btnDaily->SetLocalPosition({-140, 0, 0});
  btnHint->SetLocalPosition({140, 0, 0});
  btnUndo->SetLocalPosition({280, 0, 0});
  btnMore->SetActive(false);

  // Input masks over everything of the page.
  Node* maskDeal = AddMask(root, "maskForDealCard");
  Node* maskWin = AddMask(root, "maskForWin", {0, 0, 0, 0.15f});
  Node* maskSelect = AddMask(root, "maskForSelect");
  Node* maskCheck = AddMask(root, "maskForCheck");

  // Registered here so that the commands exist before the page's Start, which makes the same call
  // again.
  RegisterGameCommands(w);
  // The references below are filled in after the component is added, so Awake must not use them;
  // Start may.
  auto* page = root->AddComponent<NewGamePage>();
  page->UIParent = root;
  page->UICanvasScaler = scaler;
  page->TopUI = top;
  page->MiddleUI = middle;
  page->BottomUI = bottom;
  page->BottomUIBg = bottomBg;
  // The root doubles as the size reference: the page's width and height are read from this node.
  page->BackgroundRectTransform = root;
  page->GameBg = bgImg;
  page->bgDoubleClickButton = bg;
  page->stepCountsNumber = movesValue;
  page->scoreValueNumber = scoreValue;
  page->clockValueNumber = timeValue;
  page->CurrentTimeText = clock;
  page->BatteryBgTransform = battery;
  page->BatteryFillImage = fillImg;
  page->ChargeImage = charge;
  page->HintDescText = hintText;
  page->WinText = winNode;
  // Places and layers share the column index: entry c of both arrays belongs to column c.
  page->dealcardbgground = columnPlaces;
  page->cardCollectionbgground = collectPlace;
  page->btnResetBackCards = stockPlace;
  page->DealAreaStorageTransforms = columnLayers;
  page->CollectAreaStorageTransform = collectLayer;
  page->WashCardsStorageTransform = stockLayer;
  page->DealCardsStorageTransform = dealLayer;
  page->SelectListStorageTransform = selectLayer;
  page->CheckStorageTransform = checkLayer;
  page->AnimationTransform = animationLayer;
  // Undo is handed over as the button component because the page switches its interactable state;
  // the other buttons go as nodes and are looked up when bound.
  page->btnPopStep = btnUndo->GetComponent<engine::Button>();
  page->btnPopStepText = undoLabel;
  page->btnNewGameEffect = effect;
  page->maskForDealCard = maskDeal;
  page->maskForWin = maskWin;
  page->maskForSelect = maskSelect;
  page->maskForCheck = maskCheck;
  page->btnHint = btnHint;
  page->btnStartGame = btnStart;
  page->btnMoreGame = btnMore;
  page->btnSetting = btnSetting;
  page->btnDaily = btnDaily;
  return page;
}

}  // namespace game
