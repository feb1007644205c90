#pragma once
// The stack of back-key handlers. Each open panel registers a handler under a
// unique key; a back press goes to the handler on top, and on down the stack
// while handlers answer true. The entry on top also sets the game's time scale.
// One persistent object holds it for the whole run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace shell {

// Answers true to pass the same press on to the entry below.
using BackKeyPressed = std::function<bool(const std::string& key)>;

struct BackKeyPressAction {
  BackKeyPressed Func;
  std::string Key;
  float TimeScale = 1;
};

class BackKeyManager : public engine::Component {
 public:
  static BackKeyManager* Init() { return init_.Get(); }

  // Pushes a handler; an empty key gets "DefaultName" + counter. A key already
  // on the stack is refused (logged as an error naming the key): the answer is
  // then empty and the stack unchanged.
  std::string Register(std::string key, BackKeyPressed func, float timeScale = 1);
  // Removes the topmost entry with this key; unknown or empty keys do nothing.
  void UnRegister(const std::string& key);
  const BackKeyPressAction* GetDelegateFromKey(const std::string& key) const;
  void SetTimeScale();
  // One back press (the input's back signal calls it).
  void OnBackKey();

  std::vector<std::string> Keys() const;

  bool BackKeyEnable = true;
  int panelindex = 0;
  std::vector<BackKeyPressAction> Stack;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Weak<BackKeyManager> init_;
  int backSubscription_ = 0;
};

}  // namespace shell
