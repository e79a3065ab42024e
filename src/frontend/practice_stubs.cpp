// Scene 11 (spell practice) comes with its own menu; until then it leads straight back to the title on cancel.
#include "frontend/menu_common.h"

namespace {

void backToTitleOnCancel(MenuManager& m, int titleItem) {
    if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.scene = TitleMenu;
        m.frameCounter = 1;
        m.cursor = titleItem;
        m.decideLock = true;
    }
}

}  // namespace

void MenuManager::updateSpellPractice() { backToTitleOnCancel(*this, 2); }
void MenuManager::drawSpellPractice() { menu::drawSceneTitle("SPELL PRACTICE", ""); }
