/*
 * Checks the small input and scale components on a bare World, and card motion, screen orientation
 * and sound on a full game page. The bare cases call the component's handler themselves and tick
 * the world by hand, so the elapsed time is exact. The page cases start from a finished deal or a
 * fixed window size, change one thing and let the driver wait past the motion. Settings and
 * orientation live in statics that the fixture resets for each case.
 */
#include "PageFixture.h"

#include "engine/audio/Audio.h"
#include "engine/tween/TweenManager.h"
#include "game/ScaleCheck.h"
#include "game/ScaleEff.h"
#include "game/input/ButtonDouble.h"
#include "game/input/ButtonPress.h"
#include "game/input/ButtonRelease.h"
#include "game/input/DragCorrector.h"

namespace game {
namespace {

using test::PageFixture;

// The result is dpi * base / reference, cut down to a whole number: 100 * 6 / 210 = 2.86 gives 2.
// A reference of 0 gives 0 and no division by zero.
TEST(DragCorrector, ThresholdScalesWithDensity) {
  struct Case { float dpi; int th; };
  for (Case c : {Case{420, 12}, Case{100, 2}, Case{210, 6}, Case{96.9f, 2}})
    EXPECT_EQ(DragCorrector::Threshold(c.dpi, 6, 210), c.th) << c.dpi;
  EXPECT_EQ(DragCorrector::Threshold(420, 6, 0), 0);
}

TEST(InputComponents, DoubleClickAndDragDirection) {
  engine::World w;
  engine::Node* n = w.CreateNode("b");
  auto* dbl = n->AddComponent<ButtonDouble>();
  int doubles = 0;
  dbl->OnDoubleClicked = [&] { ++doubles; };
  dbl->OnBtnClick();
  w.Tick(0.1f);
  dbl->OnBtnClick();
  EXPECT_EQ(doubles, 1);
  // This third click follows the second at once, yet must not count: a double click uses up both
  // of its clicks. The next click comes 0.4 s later, past the limit.
  dbl->OnBtnClick();
  w.Tick(0.2f);
  w.Tick(0.2f);
  dbl->OnBtnClick();
  EXPECT_EQ(doubles, 1) << "more than 0.3 s apart";

  auto* rel = n->AddComponent<ButtonRelease>();
  std::vector<int> dirs;
  rel->DragAction = [&](int d) { dirs.push_back(d); };
  engine::PointerEvent e;
  e.pressPosition = {100, 0};
  e.position = {100, 0};
  // Without a drag the direction is 0. With one, a release right of the press point (140 against
  // 100) gives -1, and a drag that ends where it began gives 1.
  rel->OnPointerUp(e);
  e.dragging = true;
  rel->OnPointerUp(e);
  e.position = {140, 0};
  rel->OnPointerUp(e);
  EXPECT_EQ(dirs, (std::vector<int>{0, 1, -1}));
}

TEST(ScaleComponents, NudgeLastsOneFrameAndPulseTurns) {
  engine::World w;
  engine::Node* n = w.CreateNode("c");
  auto* check = n->AddComponent<ScaleCheck>();
  w.Tick(0.016f);
  // The nudge shows in the next tick and is taken back in the one after, so two calls in separate
  // frames cannot add up to a lasting change.
  check->SetScaleToScale();
  w.Tick(0.016f);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.01f);
  w.Tick(0.016f);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.f);
  w.Tick(0.016f);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.f);

  engine::Node* p = w.CreateNode("p");
  auto* eff = p->AddComponent<ScaleEff>();
  eff->Init(1.05f, 0.9f, 0.2f, true);
  // Both start outside the range of the pulse, so the first tick replaces them. The 200 ticks
  // cover 10 s, long enough to see the two turning points.
  float maxSeen = 0, minSeen = 2;
  for (int i = 0; i < 200; ++i) {
    w.Tick(0.05f);
    maxSeen = std::max(maxSeen, p->LocalScale().x);
    minSeen = std::min(minSeen, p->LocalScale().x);
  }
  EXPECT_NEAR(maxSeen, 1.05f, 0.011f);
  EXPECT_NEAR(minSeen, 0.9f, 0.011f);
}

TEST_F(PageFixture, CardMotionsGuardTheirState) {
  NewGame();
  PokerCard* card = page->DealCardsTotalList[2].back();
  ASSERT_FALSE(card->IsBack());
  // A moving card takes no press; afterwards its press target is as it was.
  const engine::Vec3 home = card->CurrentPosition();
  card->MoveTo(home + engine::Vec3(0, -50, 0), -1000, 0.3f, 0, true, -1);
  // Checked before a frame runs: the press target goes off in the call itself, not when the motion
  // begins.
  EXPECT_FALSE(card->CardBgBoxCollider2D->Enabled());
  // A second move first snaps the first to its end.
  card->MoveTo(home, -1000, 0.3f, 0, true, -1);
  // No frame has run since the second call, so this is the end of the first move, from which the
  // second one starts.
  EXPECT_FLOAT_EQ(card->TargetPosition().y, home.y - 50);
  driver->Wait(0.4f);
  // The second move began while the press target was off because of the first. Had it remembered
  // that as the state to restore, the card would stay dead to presses.
  EXPECT_TRUE(card->CardBgBoxCollider2D->Enabled());
  EXPECT_EQ(card->CurrentPosition(), home);
  // A disabled press target stays disabled after a move.
  card->CardBgBoxCollider2D->SetEnabled(false);
  card->MoveTo(home, -1000, 0.1f, 0, true, -1);
  driver->Wait(0.2f);
  EXPECT_FALSE(card->CardBgBoxCollider2D->Enabled());
  // Switched on again by hand, since the move rightly left it off and the steps below expect a
  // normal card.
  card->CardBgBoxCollider2D->SetEnabled(true);
  // A column other than -2 below zero keeps its parent.
  engine::Node* parent = card->GetNode()->Parent();
  card->SetCardColumn(-5);
  card->MoveTo(home, -1000, 0.05f, 0, true, -1);
  driver->Wait(0.1f);
  EXPECT_EQ(card->GetNode()->Parent(), parent);
  // Back to the column whose list holds the card.
  card->SetCardColumn(2);
  // A second flip while one runs is ignored; the card ends face up once.
  PokerCard* down = page->DealCardsTotalList[2].front();
  ASSERT_TRUE(down->IsBack());
  down->SetISSelectedScale({2, 2, 2});
  EXPECT_FLOAT_EQ(down->GetNode()->LocalScale().x, 1) << "face down: no scale change";
  down->BackToOpen(0.1f, 0);
  down->BackToOpen(0.1f, 0);
  driver->Wait(0.3f);
  EXPECT_FALSE(down->IsBack());
  // The flip must leave the content at full width, also after the ignored second call.
  EXPECT_FLOAT_EQ(down->Content->LocalScale().x, 1);
  EXPECT_TRUE(down->CardBgTransform->ActiveSelf());
  EXPECT_FALSE(down->GetNode()->Child(1)->ActiveSelf());
}

TEST_F(PageFixture, OrientationFollowsTheSettingAndTheWindow) {
  auto& screen = world->Service<engine::Screen>();
  int events = 0;
  // The event is static and the handler refers to a local counter, so the subscription has to end
  // before this function returns.
  const int sub = PhoneScreenChange::OnOrientationChange.Subscribe([&] { ++events; });
  // Automatic: one event per change of class.
  screen.SetSize(1280, 720);
  // 3 stands for a landscape window and 1 for a portrait one.
  EXPECT_EQ(PhoneScreenChange::DeviceOrientation, 3);
  EXPECT_EQ(events, 1);
  screen.SetSize(1300, 700);
  EXPECT_EQ(events, 1);
  // Portrait mode in a landscape window stays portrait.
  profile::CommonSetting::Instance().ScreenOrientation = 1;
  PhoneScreenChange::InitScreenSetting();
  PhoneScreenChange::InitAutoRotate();
  EXPECT_EQ(PhoneScreenChange::DeviceOrientation, 1);
  // Applying the setting may itself raise the event, so counting starts afresh for the two
  // resizes.
  events = 0;
  screen.SetSize(1280, 720);
  screen.SetSize(1281, 720);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(PhoneScreenChange::DeviceOrientation, 1);
  // Automatic again: while the deal freezes rotation, the window's new shape
  // waits until the deal is over.
  profile::CommonSetting::Instance().ScreenOrientation = 0;
  screen.SetSize(720, 1280);
  PhoneScreenChange::InitAutoRotate();
  EXPECT_EQ(PhoneScreenChange::DeviceOrientation, 1);
  page->NewRandomGame(false);
  // Lets the deal get under way, since the freeze being checked holds during the deal.
  driver->Frames(2);
  screen.SetSize(1280, 720);
  EXPECT_EQ(PhoneScreenChange::DeviceOrientation, 1);
  // Outlasts the 1.62 s deal; the new shape is then taken up without another resize.
  driver->Wait(2.5f);
  EXPECT_EQ(PhoneScreenChange::DeviceOrientation, 3);
  // The page follows the device orientation in a later frame, not in the same call.
  driver->Frames(2);
  EXPECT_EQ(page->PlayerOrientation(), 3);
  PhoneScreenChange::OnOrientationChange.Unsubscribe(sub);
  ExpectCardsOk();
}

TEST_F(PageFixture, SoundsFollowTheSoundSetting) {
  // The silent output still counts plays, which lets the sound be checked without a device.
  auto& audio = *world->EmplaceService<engine::AudioService>(engine::AudioOutput::Silent);
  profile::CommonSetting::Instance().IsSound = true;
  NewGame();
  EXPECT_EQ(audio.PlayCount("deal"), 1);
  profile::CommonSetting::Instance().IsSound = false;
  NewGame();
  // The count runs on over both games, so 1 means that the second deal added nothing.
  EXPECT_EQ(audio.PlayCount("deal"), 1);
}

}  // namespace
}  // namespace game
