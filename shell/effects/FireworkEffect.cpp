/*
 * Plays a short run of bursts, each a ring of star images that tweens throw outwards while they
 * shrink and fade. Start only schedules; Burst creates the sparks as children of the effect's
 * node, so they go when AutoDestroyElement removes it. Bursts and tweens run on unscaled time.
 */
#include "shell/effects/FireworkEffect.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "shell/effects/AutoDestroyElement.h"

namespace shell {

namespace {
const engine::Color kColours[4] = {engine::Color::Rgb255(255, 214, 90), engine::Color::Rgb255(255, 120, 120),
                                   engine::Color::Rgb255(120, 200, 255), engine::Color::Rgb255(170, 255, 150)};
}

void FireworkEffect::Start() {
  auto* timers = GetWorld()->FindService<engine::Timers>();
  for (int i = 0; i < Bursts; ++i) {
    // With four bursts the times are 0.7, 1.15, 1.6 and 2.05 s. The last sparks finish fading 1.2
    // s later, at 3.25 s, within the 4 s lifetime set in BuildTemplate.
    if (timers) timers->After(0.7 + 0.45 * i, [this, i] { Burst(i); }, this, engine::TimeMode::Unscaled);
  }
}

void FireworkEffect::Burst(int i) {
  engine::World* w = GetWorld();
  auto* tweens = w ? w->FindService<engine::TweenManager>() : nullptr;
  auto* res = w ? w->FindService<engine::Resources>() : nullptr;
  if (!tweens) return;
  auto* rng = w->FindService<engine::Random>();
  // Without a random service each value is the midpoint of its range, which puts the centre at (0,
  // 300).
  auto rnd = [rng](float a, float b) { return rng ? rng->Range(a, b) : (a + b) * 0.5f; };
  const engine::Vec2 centre{rnd(-240, 240), rnd(150, 450)};
  const engine::Color colour = kColours[i % 4];
  engine::SpritePtr star = res ? res->GetSpriteByName("GameScreen", "effect_star") : nullptr;
  for (int k = 0; k < Sparks; ++k) {
    engine::Node* spark = GetNode()->CreateChild("Spark");
    spark->SetSize({34, 34});
    spark->SetAnchoredPosition(centre);
    auto* img = spark->AddComponent<engine::Image>(star);
    img->SetColor(colour);
    img->SetRaycastTarget(false);
    // With 14 sparks the even spacing is about 0.45 rad, so a jitter of up to 0.2 either way keeps
    // neighbours from swapping places.
    const float angle = 6.2831853f * k / Sparks + rnd(-0.2f, 0.2f);
    const float dist = rnd(120, 220);
    tweens->MoveAnchored(spark, {centre.x + std::cos(angle) * dist, centre.y + std::sin(angle) * dist}, 0.9f)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true);
    // The fade starts late and ends 0.3 s after the flight.
    tweens->Fade(img, 0, 0.9f).SetDelay(0.3f).SetUpdate(true);
    tweens->Scale(spark, 0.3f, 0.9f).SetUpdate(true);
  }
}

engine::Node* FireworkEffect::BuildTemplate(engine::World& world, engine::Node* parent) {
  engine::Node* root = parent ? parent->CreateChild("Firework") : world.CreateNode("Firework");
  root->FillParent();
  root->AddComponent<FireworkEffect>();
  root->AddComponent<AutoDestroyElement>()->DestroyTime = 4;
  return root;
}

}  // namespace shell
