/*
 * Builds a card table, deals it and fits it to the screen's orientation. BuildDemoTable makes the
 * nodes, fills cards_ and slots_ in step, lets Layout set sizes and pictures, and leaves the cards
 * on the stock. Start then sends each card to its slot, and from there on Layout moves the cards
 * too whenever the orientation changes. Coordinates come from CardPlace and StockPlace, which
 * depend on portrait_, so portrait_ must be current before Layout runs.
 */
#include "app/demo/DemoTable.h"

#include <string>

#include "app/demo/DemoCard.h"
#include "engine/app/CommandMode.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/screen/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace quenby {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

// The default table: the plain background tinted green (the second plain colour).
constexpr const char* kBackground = "Textures/GameScreen/background_0";
constexpr engine::Color kBackgroundTint = engine::Color::Rgb255(105, 193, 61);
constexpr const char* kCardBack = "Textures/GameScreen/GamePage_Verandole/bg_cardback_0";
constexpr const char* kEmptyPlace = "Textures/GameScreen/GamePage_Verandole/place_empty";
constexpr const char* kStockPlace = "Textures/GameScreen/GamePage_Verandole/place_stock";
// Portrait uses the normal faces, landscape the big ones (room enough there).
constexpr const char* kFaceFolder = "Textures/GameScreen/Card/card_";
constexpr const char* kBigFaceFolder = "Textures/GameScreen/GamePage_Verandole/bigcard_";
constexpr const char* kSuits[] = {"spade", "heart", "club", "diamond"};

// Card and stock places are measured from the centre of these frames: the last portrait column
// lies at 315, and half a card of 66 takes it to 348 of the 360 available.
constexpr Vec2 kPortrait{720, 1280};
constexpr Vec2 kLandscape{1280, 720};

engine::SpritePtr Sprite(engine::World& w, const std::string& path) {
  return w.Service<engine::Resources>().GetSprite(path);
}

}  // namespace

Vec2 DemoTable::CardSize() const { return portrait_ ? Vec2{66, 95} : Vec2{92, 132}; }

// Rows go down by lowering y, close enough to overlap. Portrait column 9, row 1 gives (315, 445);
// the same slot in landscape gives (450, 175).
Vec3 DemoTable::CardPlace(int column, int row) const {
  if (portrait_) return {-315.f + 70.f * column, 470.f - 25.f * row, 0};
  return {-450.f + 100.f * column, 215.f - 40.f * row, 0};
}

Vec3 DemoTable::StockPlace() const { return portrait_ ? Vec3{300, -540, 0} : Vec3{560, -250, 0}; }

void DemoTable::Awake() {
  if (auto* s = GetWorld()->FindService<engine::Screen>()) portrait_ = s->IsPortrait();
}

void DemoTable::OnEnable() {
  auto* screen = GetWorld()->FindService<engine::Screen>();
  if (!screen) return;
  // The subscription can be called later than this object lives, so it holds a weak handle and
  // checks it.
  engine::Weak<DemoTable> self(this);
  orientationSubscription_ = screen->OnOrientationChanged.Subscribe([self](engine::Orientation o) {
    DemoTable* t = self.Get();
    if (!t) return;
    t->portrait_ = o == engine::Orientation::Portrait;
    t->Layout(true);
  });
  // No orientation events arrive while the component is disabled, so a turn in that time is caught
  // up here, without animation.
  if (portrait_ != screen->IsPortrait()) {
    portrait_ = screen->IsPortrait();
    Layout(false);
  }
}

void DemoTable::OnDisable() {
  if (auto* screen = GetWorld()->FindService<engine::Screen>())
    screen->OnOrientationChanged.Unsubscribe(orientationSubscription_);
  orientationSubscription_ = 0;
}

void DemoTable::Start() {
  // Deal: every card leaves the stock in turn; the top row turns face up on arrival.
  for (size_t i = 0; i < cards_.size(); ++i) {
    DemoCard* card = cards_[i].Get();
    if (!card) continue;
    // Sixteen cards leave 0.05 s apart: the last one starts at 0.75 s and arrives at 1.05 s. The
    // first card of the face-up row has index 8, leaves at 0.4 s and flips at 0.7 s.
    const float delay = kDealStep * i;
    card->MoveHome(CardPlace(slots_[i].column, slots_[i].row), kDealTime, delay);
    if (slots_[i].row == kRows - 1) card->FlipUp(delay + kDealTime);
  }
  // Until this is set Layout leaves card positions alone; otherwise the call in BuildDemoTable
  // would lay the cards out before the deal.
  dealt_ = true;

  if (auto* cmd = GetWorld()->FindService<engine::CommandMode>()) {
    engine::Weak<DemoTable> self(this);
    cmd->AddStateProvider("demo", [self] {
      engine::Json cards = engine::Json::array();
      // A table that is gone yields an empty array, and cards that are gone are left out.
      DemoTable* t = self.Get();
      if (!t) return cards;
      const int h = t->GetWorld()->Service<engine::Screen>().Height();
      for (auto& w : t->cards_) {
        DemoCard* c = w.Get();
        if (!c) continue;
        const Vec3 p = c->GetNode()->WorldPosition();
        engine::Json v;
        v["name"] = c->GetNode()->Name();
        v["x"] = p.x;
        // World y grows upwards, the reported y downwards: at height 1280 a card at 1200 is
        // reported at 80.
        v["y"] = h - p.y;
        v["faceUp"] = c->IsFaceUp();
        v["lifted"] = c->IsLifted();
        cards.push_back(v);
      }
      return cards;
    }, Alive());
  }
}

// Applies portrait_ to everything on the table. Nodes are held weakly and skipped when gone, so it
// also works on a partly removed table.
void DemoTable::Layout(bool animated) {
  engine::World& w = *GetWorld();
  if (scaler_) scaler_->SetReferenceResolution(portrait_ ? kPortrait : kLandscape);
  if (Node* t = table_.Get()) t->SetSizeDelta(portrait_ ? kPortrait : kLandscape);
  const Vec2 size = CardSize();
  for (int c = 0; c < static_cast<int>(places_.size()); ++c)
    if (Node* p = places_[c].Get()) {
      p->SetSizeDelta(size);
      p->SetLocalPosition(CardPlace(c, 0));
    }
  if (Node* s = stock_.Get()) {
    s->SetSizeDelta(size);
    s->SetLocalPosition(StockPlace());
  }
  // Index i must mean the same card in cards_ and slots_, so entries are never removed from one
  // alone.
  for (size_t i = 0; i < cards_.size(); ++i) {
    DemoCard* card = cards_[i].Get();
    if (!card) continue;
    Node* n = card->GetNode();
    n->SetSizeDelta(size);
    for (const char* part : {"Back", "Face"})
      if (Node* pic = n->Find(part)) pic->SetSizeDelta(size);
    // The picture folder changes with the orientation: "spade13" becomes card_spade13 in portrait
    // and bigcard_spade13 in landscape. New cards also get their first face here, as they are
    // created without one.
    if (Node* face = n->Find("Face"))
      if (auto* img = face->GetComponent<engine::Image>())
        img->SetSprite(Sprite(w, (portrait_ ? kFaceFolder : kBigFaceFolder) + slots_[i].face));
    // A card held by the pointer only takes note of the new home and goes there on release.
    if (dealt_) card->MoveHome(CardPlace(slots_[i].column, slots_[i].row), animated ? 0.2f : 0.f);
  }
}

Node* BuildDemoTable(engine::World& w) {
  auto* screen = w.FindService<engine::Screen>();
  // Without a screen service the table is built for portrait.
  const bool portrait = !screen || screen->IsPortrait();

  Node* canvas = w.CreateNode("Canvas");
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->SetMatchWidthOrHeight(0.5f);
  scaler->SetReferenceResolution(portrait ? kPortrait : kLandscape);

  Node* bg = canvas->CreateChild("Background");
  bg->FillParent();
  auto* bgImage = bg->AddComponent<engine::Image>(Sprite(w, kBackground));
  bgImage->SetColor(kBackgroundTint);
  // The background covers the whole canvas and must not take presses meant for cards.
  bgImage->SetRaycastTarget(false);

  Node* table = canvas->CreateChild("Table");
  table->SetSizeDelta(portrait ? kPortrait : kLandscape);

  auto* demo = canvas->AddComponent<DemoTable>();
  demo->portrait_ = portrait;
  demo->scaler_ = scaler;
  demo->table_ = table;
  demo->background_ = bg;

  const engine::SpritePtr back = Sprite(w, kCardBack);
  const engine::SpritePtr place = Sprite(w, kEmptyPlace);
  for (int c = 0; c < DemoTable::kColumns; ++c) {
    Node* p = table->CreateChild("Place" + std::to_string(c));
    auto* img = p->AddComponent<engine::Image>(place);
    // If the picture is missing, a faint white rectangle still marks the place.
    if (!place) img->SetColor({1, 1, 1, 0.25f});
    demo->places_.emplace_back(p);
  }
  Node* stock = table->CreateChild("Stock");
  stock->AddComponent<engine::Image>(Sprite(w, kStockPlace));
  Node* stockTop = stock->CreateChild("Back");
  stockTop->FillParent();
  stockTop->AddComponent<engine::Image>(back);
  demo->stock_ = stock;

  Node* cards = table->CreateChild("Cards");
  int k = 0;
  for (int row = 0; row < DemoTable::kRows; ++row)
    for (int column = 0; column < DemoTable::kColumns; ++column) {
      if (column == 3 || column == 8) continue;  // two columns stay empty: their places show
      // The face-up row shows a King-down run in changing suits.
      const int number = row == DemoTable::kRows - 1 ? 13 - column : 1 + column;
      // Column 0 of row 1 gives suit index 1 and number 13, "heart13"; column 1 gives "club12".
      // The slot is stored just before its card, which keeps both lists in step.
      demo->slots_.push_back({column, row, std::string(kSuits[(column + row) % 4]) + std::to_string(number)});
      DemoCard* card = DemoCard::Create(cards, "Card" + std::to_string(k++), back, nullptr, demo->CardSize());
      demo->cards_.emplace_back(card);
    }
  demo->Layout(false);
  // Everything starts on the stock.
  for (auto& c : demo->cards_)
    if (DemoCard* card = c.Get()) card->GetNode()->SetLocalPosition(demo->StockPlace());
  return canvas;
}

}  // namespace quenby
