// The whole game through the shell, for screenshots and scenario runs before
// the program's own main wires the shell in: the same options as quenby.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "profile/ProfileStorage.h"
#include "shell/ShellBoot.h"

int main(int argc, char** argv) {
  engine::MillisecondsSinceLaunch();
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  std::string error;
  if (!engine::ParseLaunchOptions(args, options, error)) {
    std::fprintf(stderr, "quenby_shell_demo: %s\n%s", error.c_str(), engine::LaunchUsage().c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(engine::LaunchUsage().c_str(), stdout);
    return 0;
  }
  engine::Application app(options, engine::ExecutableDir());
  app.Start();
  shell::InstallShell(app);
  const int status = app.Run(shell::kBootScene);
  profile::ProfileStorage::Use(nullptr);
  return status;
}
