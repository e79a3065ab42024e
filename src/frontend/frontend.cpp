/*
 * Points programHooks at menu::update and menu::draw, both on the shared menuManager, and installs
 * the practice stage script.
 */
#include "frontend/frontend.h"

#include "frame/menu_state.h"
#include "frame/program.h"
#include "frontend/scenes.h"
#include "stages/practice.h"

void installFrontEnd() {
    programHooks.frontEndUpdate = [] { menu::update(menuManager); };
    programHooks.frontEndDraw = [] { menu::draw(menuManager); };
    installPracticeStageScript();
}
