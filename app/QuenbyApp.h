#pragma once
// The composition of the program: reads the command line, makes the
// application with its services, registers the scenes and runs.
namespace engine {
class Application;
class World;
}

namespace quenby {

// Name of the scene the program starts with; it loads the main scene "NewMain".
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMainScene = "NewMain";

// Registers the boot scene and the main scene: the application root, the game
// page and its panels when those subsystems are built, else the demo table.
// Answers the scene to start with.
const char* RegisterScenes(engine::Application& app);
// The demo's boot and main scenes (the table of app/demo).
void RegisterDemoScenes(engine::World& world);

int RunQuenby(int argc, char** argv);

}  // namespace quenby
