#include "frontend/frontend.h"

#include "frame/menu_state.h"
#include "frame/program.h"
#include "stages/practice.h"

void installFrontEnd() {
    programHooks.frontEndUpdate = [] { menuManager.update(); };
    programHooks.frontEndDraw = [] { menuManager.draw(); };
    installPracticeStageScript();
}
