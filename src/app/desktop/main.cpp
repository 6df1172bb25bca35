// hunt-desktop: the game in a window. Parses the options, then hands over to DesktopGame, which opens an
// SDL2 window with an OpenGL 3.3 core context, builds the engine with the game's scenes and runs the loop.
#include <iostream>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
  desktop::DesktopOptions options;
  std::string error;
  if (!desktop::ParseDesktopOptions(argc, argv, options, error)) {
    std::cerr << "hunt-desktop: " << error << " (see --help)\n";
    return desktop::kDesktopError;
  }
  if (options.help) {
    std::cout << desktop::DesktopUsage();
    return desktop::kDesktopOk;
  }
  desktop::DesktopGame game(std::move(options));
  if (int status = game.Start(); status != desktop::kDesktopOk) return status;
  return game.Run();
}
