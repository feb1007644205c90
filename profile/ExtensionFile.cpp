/*
 * Creates and adjusts scene nodes; a null parent or node makes each function return at once.
 * AddChildObject runs ResetLocalPose on the new child, so both give the same starting pose.
 */
#include "profile/ExtensionFile.h"

namespace profile {

engine::Node* ExtensionFile::AddChildObject(engine::Node* parent, const std::string& name) {
  if (!parent) return nullptr;
  engine::Node* child = parent->CreateChild(name);
  ResetLocalPose(child);
  return child;
}

void ExtensionFile::SetObjectActive(engine::Node* node, bool active) {
  if (!node || node->ActiveSelf() == active) return;
  node->SetActive(active);
}

void ExtensionFile::ResetLocalPose(engine::Node* node) {
  if (!node) return;
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  node->SetRotation(0);
}

}  // namespace profile
