/*
 * Plays a named clip once through the world's audio service and loads it on first use. Without the
 * service, or when the clip's path is empty or its load fails, the call ends silently.
 */
#include "game/SoundPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"
#include "profile/CommonSetting.h"

namespace game {

void SoundPlayer::PlayOneShot(engine::World& world, const std::string& sound) {
  if (!profile::CommonSetting::Instance().IsSound || sound == "button_click") return;
  auto* audio = world.FindService<engine::AudioService>();
  if (!audio) return;
  // Clips load on first use from the resources' "Sounds" folder.
  if (!audio->HasClip(sound))
    if (auto* res = world.FindService<engine::Resources>()) {
      const std::string path = res->AudioClipPath(sound);
      if (path.empty() || !audio->LoadClip(sound, path)) return;
    }
  audio->PlayOneShot(sound);
}

}  // namespace game
