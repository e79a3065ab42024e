#pragma once
// The front end's scenes: the update and draw of each FrontEndScene, working on the front end's state
// (menuManager). menu::update and menu::draw, the frame's hooks into the front end, run the current scene's
// pair through the one table in menu.cpp; a new scene is its functions here and its row there.
#include "frame/menu_state.h"

namespace menu {

// The update of the current scene (none for the opening) and the front end's draw: background, layer-1
// transitions, the scene (the opening's timeline for scene 0), layer-0 transitions.
void update(MenuManager& m);
void draw(MenuManager& m);

void updateTitleMenu(MenuManager& m);
void drawTitleMenu(MenuManager& m);
void updatePlayerSelect(MenuManager& m);
void drawPlayerSelect(MenuManager& m);
void updateStageSelect(MenuManager& m);
void drawStageSelect(MenuManager& m);
void updateLapSelect(MenuManager& m);
void drawLapSelect(MenuManager& m);
void updateResultArchive(MenuManager& m);
void drawResultArchive(MenuManager& m);
void updateReplayList(MenuManager& m);
void drawReplayList(MenuManager& m);
void updateMusicRoom(MenuManager& m);
void drawMusicRoom(MenuManager& m);
void updateOption(MenuManager& m);
void drawOption(MenuManager& m);
void updateReplaySavePrompt(MenuManager& m);
void drawReplaySavePrompt(MenuManager& m);
void updateReplaySave(MenuManager& m);
void drawReplaySave(MenuManager& m);
void updateSpellPractice(MenuManager& m);
void drawSpellPractice(MenuManager& m);
// The practice run of the card under the cursors (target and team, slot, mode), as the decide starts it:
// the team, stage type, lap and overdrive flags, the play count, the practice flag, the play-start state and
// the slot's music.
void startPracticeRun(MenuManager& m);
void updateGallery(MenuManager& m);
void drawGallery(MenuManager& m);
void updateGalleryView(MenuManager& m);
void drawGalleryView(MenuManager& m);
void updateBossChallengeSelect(MenuManager& m);
void drawBossChallengeSelect(MenuManager& m);
void updateBossChallengeLapSelect(MenuManager& m);
void drawBossChallengeLapSelect(MenuManager& m);
void updateTeamDistribution(MenuManager& m);
void drawTeamDistribution(MenuManager& m);

// The list lines of the 25 replay slots (the title's REPLAY item, and the replay list after a save).
void buildReplayList(MenuManager& m);

}  // namespace menu
