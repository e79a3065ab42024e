// The game's entry point: picks the SDL2 + OpenGL backend, joins the layers through the program hooks, and
// runs start-up, the frame loop and shutdown.
#include <memory>

#include "core/draw.h"
#include "core/gameplay.h"
#include "effects/register.h"
#include "frame/startup.h"
#include "frontend/frontend.h"
#include "kit/backend.h"
#include "stages/stages.h"

// The window backend (src/kit/sdl); declared here so the game never includes SDL's headers.
std::unique_ptr<KitBackend> MakeSdlBackend();

int main() {
    InstallKitBackend(MakeSdlBackend());
    installFrontEnd();
    joinGameplayHooks();
    joinDrawHooks();
    registerGenericEffects();
    registerStageTypes();
    return runGame();
}
