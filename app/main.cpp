#include "app/QuenbyApp.h"
#include "engine/app/Application.h"

int main(int argc, char** argv) {
  engine::MillisecondsSinceLaunch();  // starts the launch clock
  return quenby::RunQuenby(argc, argv);
}
