#pragma once
// One card on the screen: face, back and shadow under a root element, its game
// identity, its resting and target places, every animation of a single card
// (deal, move, flips, shake, flight to the removed runs, hint glow) and the
// three callbacks that report presses and releases to the game page.
//
// Element tree (found by child order): root { Content { shadow, face }, back }.
// The face carries the press target (ButtonPress) and the drag component
// (CardDrag); the back carries the back-press target.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

class ButtonPress;
class CardDrag;
class ScaleEff;
class ScaleCheck;

class PokerCard : public engine::Component {
 public:
  // Colours and sizes of a card.
  static constexpr engine::Vec3 CardCommonScale{1, 1, 1};
  static constexpr engine::Vec3 CardCollectScale{1, 1, 0};
  static constexpr engine::Vec2 CommonCardSize{66, 95};
  static constexpr engine::Color CardGray{0.78039217f, 0.78039217f, 0.78039217f, 1};
  static constexpr engine::Color Color1Alpha0{1, 1, 1, 0};

  bool IsInGamePool = false;
  engine::Node* mTransform = nullptr;
  engine::Vec3 TargetPosByTween{};
  bool DragOrNot = false;
  int CardSuit = 0;
  int CardNumber = 0;
  int CardIndex = 0;
  bool backtoopen = false;
  bool shakeornot = false;

  ButtonPress* CardBgBoxCollider2D = nullptr;
  engine::Node* CardBgTransform = nullptr;
  engine::Node* CardShadowTransform = nullptr;
  engine::Image* CardBgSprite = nullptr;
  engine::Image* CardShadowSprite = nullptr;
  engine::Node* Content = nullptr;
  ButtonPress* CardBackBoxCollider2D = nullptr;
  engine::Image* CardBackSprite = nullptr;
  CardDrag* DragAndDropController = nullptr;
  ScaleEff* CardScaleEff = nullptr;
  ScaleCheck* ScaleCheck_ = nullptr;
  engine::Image* cardEffect = nullptr;

  std::function<void(PokerCard*)> OnCardBackPressAction;
  std::function<void(PokerCard*)> OnCardSelectedAction;
  std::function<void(PokerCard*)> OnCardReleaseAction;

  void Initialize(int cardSuit, int cardNumber);
  void RefreshCardFace();
  void RefreshCardBack();

  bool IsBack() const { return isBack; }
  void SetIsBack(bool value);
  int CardColumn() const { return cardcolumn; }
  void SetCardColumn(int column);
  engine::Vec3 CurrentPosition() const { return currentPosition; }
  void SetCurrentPosition(engine::Vec3 p);
  engine::Vec3 TargetPosition() const { return targetPosition; }
  void SetTargetPosition(engine::Vec3 p) { targetPosition = p; }
  void SetCurrentAndTarget(engine::Vec3 position);

  void SetActiveFront(bool isActive);
  void SetShadowShow(bool show);
  void SetCardSize(bool big);
  void SetISSelectedScale(engine::Vec3 scale);
  void SetMaskEnable(bool showmask);
  bool MaskEnabled() const;

  // Motions (unscaled time unless noted).
  float DealCard(engine::Vec3 targetPos, float delay, bool opencard, bool refreshSite);
  float DealCard(engine::Vec3 targetPos, float time, float delay, bool opencard, bool refreshSite);
  void BackToOpen(float time, float delay);
  void MoveTo(engine::Vec3 targetPos, float depth, float time, float delay, bool resetParent, int index);
  void MoveToForCollect(engine::Vec3 targetPos, float time, float delay, bool resetParent);
  void OpenToBack(engine::Vec3 targetPos, float time, float delay, std::function<void()> callback,
                  bool resetParent);
  void Shake();
  void HintInit(engine::Node* parent, engine::Vec3 localPos, engine::Vec3 scale, bool first, bool isback);
  void HintShow(engine::Vec3 targetPos, float time, float delay);
  void HintShowForFade();

  // Input entry points.
  void OnSeclected();
  void OnCardbackPressed();
  void OnCardClick();

  // Puts the card under the page's container for its column (stock, column,
  // removed runs), keeping its place; cards of a column draw in index order.
  void ReparentByColumn(int index = -1);
  // Completes every running motion of the card (root, content and back).
  void CompleteMotions();
  // A motion of the root is running.
  bool IsMoving() const;

  void OnDestroy() override;

 private:
  void RequestNudge();
  engine::TweenHandle MovePosition(engine::TweenManager& tw, engine::Vec3 targetPos, float time, float delay,
                                   engine::Ease ease);

  engine::Vec3 currentPosition{};
  engine::Vec3 targetPosition{};
  bool isBack = true;
  int cardcolumn = -2;
  bool pressEnabledBeforeMove_ = true;
  int movesRunning_ = 0;
};

// Pictures are drawn at two pixels per layout unit; the native size of an
// image in layout units (zero without a picture).
inline constexpr float kPixelsPerUnit = 2;
engine::Vec2 NativeUnits(const engine::Image* image);
void SetNativeUnits(engine::Image* image);

// Builds the card template "Prefabs/NewPokerCard" (an uninitialised card).
engine::Node* BuildPokerCardTemplate(engine::World& world, engine::Node* parent);

}  // namespace game
