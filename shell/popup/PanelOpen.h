#pragma once
// The singleton pattern of the panels: clone the template only while the
// class has no instance, then show that instance.
#include "engine/core/World.h"
#include "shell/popup/BasePopupPanel.h"

namespace shell {

// For the templates of singleton panels: the live instance (activated), so a
// second opener, whichever path it takes, gets the same panel.
template <class T>
engine::Node* ExistingSingleton() {
  T* p = T::Instance();
  engine::Node* n = p ? p->GetNode() : nullptr;
  if (!n || n->IsDestroying() || p->IsDestroying()) return nullptr;
  n->SetActive(true);
  return n;
}

template <class T>
T* OpenSingleton(engine::World& world, const char* path) {
  if (!T::Instance()) BasePopupPanel::OpenPanel(world, path);
  T* panel = T::Instance();
  if (panel) {
    if (engine::Node* n = panel->GetNode()) n->SetActive(true);
    if (!panel->IsShown()) panel->Show();
  }
  return panel;
}

}  // namespace shell
