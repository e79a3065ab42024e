// The game's entry point: picks the SDL2 + OpenGL backend, joins the layers, and runs start-up, the frame
// loop and shutdown.
#include <memory>

#include "frame/startup.h"
#include "kit/backend.h"
#include "play/game.h"

// The SDL2 + OpenGL backend (src/kit/gl); declared here so the game never includes SDL's headers.
std::unique_ptr<KitBackend> MakeSdlBackend();

int main() {
    InstallKitBackend(MakeSdlBackend());
    joinGame();
    return runGame();
}
