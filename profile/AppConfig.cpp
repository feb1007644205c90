/*
 * Keeps the remote addresses and the screen centre, the values of AppConfig that change at run
 * time, in one static object made on first use. Until a size is set, the centre is (360, 640).
 */
#include "profile/AppConfig.h"

namespace profile {

namespace {

struct ConfigState {
  AppConfig::RemoteAddresses remote;
  engine::Vec3 center{AppConfig::ScreenWidth * 0.5f, AppConfig::ScreenHeight * 0.5f, 0};
};

ConfigState& State() {
  static ConfigState s;
  return s;
}

}  // namespace

engine::Vec3 AppConfig::CurrentScreenCenter() { return State().center; }

void AppConfig::SetCurrentScreenSize(int width, int height) {
  State().center = {width * 0.5f, height * 0.5f, 0};
}

const AppConfig::RemoteAddresses& AppConfig::Remote() { return State().remote; }

// Replaces the whole set, so changing one address means starting from a copy of Remote().
void AppConfig::SetRemote(RemoteAddresses addresses) { State().remote = std::move(addresses); }

}  // namespace profile
