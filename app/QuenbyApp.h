#pragma once
// The composition of the program: reads the command line, makes the
// application with its services, registers the scenes and runs.
namespace engine {
class World;
}

namespace quenby {

// Name of the scene the program starts with; it loads the main scene "NewMain".
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMainScene = "NewMain";

// Registers the boot scene and the main scene in `world`: the application root
// and the game page when those subsystems are built, else the demo table.
void RegisterScenes(engine::World& world);
// The demo's boot and main scenes (the table of app/demo).
void RegisterDemoScenes(engine::World& world);

int RunQuenby(int argc, char** argv);

}  // namespace quenby
