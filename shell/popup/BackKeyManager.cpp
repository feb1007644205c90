/*
 * Connects the input's back signal to the stack of handlers and keeps the clock's time scale in
 * line with the top entry. Register sets the scale of the new entry; UnRegister restores that of
 * whichever entry is then on top.
 */
#include "shell/popup/BackKeyManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "shell/PromoCalls.h"

namespace shell {

void BackKeyManager::Awake() {
  init_ = this;
  if (auto* input = GetWorld() ? GetWorld()->FindService<engine::PointerInput>() : nullptr)
    backSubscription_ = input->OnBack.Subscribe([this] { OnBackKey(); });
}

void BackKeyManager::OnDestroy() {
  if (auto* input = GetWorld() ? GetWorld()->FindService<engine::PointerInput>() : nullptr)
    input->OnBack.Unsubscribe(backSubscription_);
  // Cleared only if it still points here, so a newer manager stays in place.
  if (init_.Get() == this) init_ = {};
}

std::string BackKeyManager::Register(std::string key, BackKeyPressed func, float timeScale) {
  if (key.empty()) key = "DefaultName" + std::to_string(panelindex++);
  if (GetDelegateFromKey(key)) {
    engine::Log::Error(key);
    return "";
  }
  Stack.push_back({std::move(func), key, timeScale});
  if (GetWorld()) GetWorld()->GetClock().SetTimeScale(timeScale);
  return key;
}

void BackKeyManager::UnRegister(const std::string& key) {
  if (key.empty()) return;
  for (auto it = Stack.rbegin(); it != Stack.rend(); ++it)
    if (it->Key == key) {
      // A reverse iterator's base lies one element further on, so it is advanced first to erase
      // the match itself.
      Stack.erase(std::next(it).base());
      break;
    }
  SetTimeScale();
}

const BackKeyPressAction* BackKeyManager::GetDelegateFromKey(const std::string& key) const {
  for (const auto& e : Stack)
    if (e.Key == key) return &e;
  return nullptr;
}

void BackKeyManager::SetTimeScale() {
  // With the stack empty the clock keeps its last scale.
  if (Stack.empty() || !GetWorld()) return;
  GetWorld()->GetClock().SetTimeScale(Stack.back().TimeScale);
}

void BackKeyManager::OnBackKey() {
  if (!BackKeyEnable) return;
  if (PromoCalls::IsFullScreenAdShowing()) {
    PromoCalls::FullScreenAdBackKey();
    return;
  }
  // Handlers may register and unregister while running: walk a copy.
  const std::vector<BackKeyPressAction> snapshot = Stack;
  // Being a copy, it still runs an entry that a handler above removed during this press. An empty
  // handler ends the walk.
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const bool passOn = it->Func ? it->Func(it->Key) : false;
    if (!passOn) break;
  }
}

std::vector<std::string> BackKeyManager::Keys() const {
  std::vector<std::string> out;
  for (const auto& e : Stack) out.push_back(e.Key);
  return out;
}

}  // namespace shell
