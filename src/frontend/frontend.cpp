#include "frontend/frontend.h"

#include "frame/menu_state.h"
#include "frame/program.h"

void installFrontEnd() {
    programHooks.frontEndUpdate = [] { menuManager.update(); };
    programHooks.frontEndDraw = [] { menuManager.draw(); };
}
