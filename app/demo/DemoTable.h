#pragma once
// The demo table shown as the main scene until the game page exists: the
// background, the ten empty-column places across the top, the stock at the
// bottom right, and two rows of cards dealt to eight columns by tweens, the
// second row flipped face up. It lays itself out again when the screen turns, and adds a
// "demo" member (its cards in screen pixels, y down) to the command mode's state.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasScaler;
class Node;
class World;
}  // namespace engine

namespace quenby {

class DemoCard;

class DemoTable : public engine::Component {
 public:
  static constexpr int kColumns = 10;
  static constexpr int kRows = 2;
  static constexpr float kDealStep = 0.05f;  // between two cards leaving the stock
  static constexpr float kDealTime = 0.3f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  const std::vector<engine::Weak<DemoCard>>& Cards() const { return cards_; }
  // Place of column `column`, row `row` in the table frame for the present orientation.
  engine::Vec3 CardPlace(int column, int row) const;
  engine::Vec3 StockPlace() const;
  bool Dealt() const { return dealt_; }

 private:
  friend engine::Node* BuildDemoTable(engine::World& world);
  void Layout(bool animated);
  engine::Vec2 CardSize() const;

  engine::Weak<engine::Node> table_, background_, stock_;
  std::vector<engine::Weak<engine::Node>> places_;
  std::vector<engine::Weak<DemoCard>> cards_;
  struct Slot {
    int column, row;
    std::string face;  // "spade13": suit and number
  };
  std::vector<Slot> slots_;  // one per card
  engine::CanvasScaler* scaler_ = nullptr;
  int orientationSubscription_ = 0;
  bool portrait_ = true;
  bool dealt_ = false;
};

// Builds the demo's canvas as a root of the world's current scene.
engine::Node* BuildDemoTable(engine::World& world);

}  // namespace quenby
