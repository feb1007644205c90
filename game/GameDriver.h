#pragma once
// Plays the table through real pointer events at the screen positions of its
// cards and buttons, as a player's touches would: the headless commands, the
// tests and the bot use it. Every action runs the frames it needs through
// `advance` (one frame of 1/60 s by default).
#include <functional>
#include <string>

#include "engine/app/Json.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace game {

class NewGamePage;
class PokerCard;

class GameDriver {
 public:
  using Advance = std::function<void(int frames)>;
  explicit GameDriver(engine::World& world, Advance advance = {});

  NewGamePage* Page() const;
  engine::World& World() const { return world_; }
  void Frames(int n);
  void Wait(float seconds);

  // Screen point (pixels) of the visible band of a card, of a node's centre.
  engine::Vec2 CardPoint(const PokerCard* card) const;
  engine::Vec2 NodePoint(const engine::Node* node) const;
  // Where a run's first card lands on a column (the next place of its fan).
  engine::Vec2 LandingPoint(int column) const;

  // False (with `error`) when there is no such card or control.
  bool Press(int column, int index, std::string& error);
  void Release();
  bool Tap(int column, int index, std::string& error);
  bool Drag(int column, int index, int toColumn, std::string& error, int steps = 8);
  bool Stock(std::string& error);
  bool Undo(std::string& error);
  bool HintButton(std::string& error);
  bool Place(int column, std::string& error);
  bool TapNode(const engine::Node* node, std::string& error);

  // The table as the `state` command prints it.
  engine::Json State() const;
  // Where a player presses: the screen point of every card of each column, the
  // landing point of each column, the stock, the undo and hint buttons.
  engine::Json Points() const;

 private:
  engine::World& world_;
  Advance advance_;
  engine::Vec2 pressPoint_{};
  bool pressed_ = false;
};

// "13|Spade" of a card.
std::string CardText(const PokerCard* card);

}  // namespace game
