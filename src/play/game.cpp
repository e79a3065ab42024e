/*
 * Runs each layer's installer in turn, keeping no state of its own and returning nothing.
 */
#include "play/game.h"

#include "core/draw.h"
#include "core/gameplay.h"
#include "effects/register.h"
#include "frontend/frontend.h"
#include "stages/stages.h"

void joinGame() {
    installFrontEnd();
    joinGameplayHooks();
    joinDrawHooks();
    registerGenericEffects();
    registerStageTypes();
}
