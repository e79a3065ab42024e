// Scenes 11 and 14 to 16 (spell practice and the boss-challenge setup) come with their own menus; until then
// they lead straight back to the title on cancel.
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
void MenuManager::updateBossChallengeSelect() { backToTitleOnCancel(*this, 1); }
void MenuManager::drawBossChallengeSelect() { menu::drawSceneTitle("BOSS CHALLENGE", ""); }
void MenuManager::updateBossChallengeLapSelect() { backToTitleOnCancel(*this, 1); }
void MenuManager::drawBossChallengeLapSelect() { menu::drawSceneTitle("LAP SELECT", ""); }
void MenuManager::updateTeamDistribution() { backToTitleOnCancel(*this, 1); }
void MenuManager::drawTeamDistribution() { menu::drawSceneTitle("TEAM DISTRIBUTION", ""); }
