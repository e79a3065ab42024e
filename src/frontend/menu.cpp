// The front-end scene machine: reset, the per-frame dispatch, the common draw and the opening.
#include <cstdio>

#include "core/transition.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"

namespace menu {

void drawSceneTitle(const char* title, const char* subtitle) {
    DrawTextWithFont(0, 0, title, PackScreenColour(155, 155, 155), font("TITLELLOGO"), colorWhite);
    DrawTextWithFont(10, 50, subtitle, colorWhite, font("TITLELLOGOJ"), PackScreenColour(155, 155, 155));
}

void startTitleMusic() {
    soundManager.bgmHandle[0] = OpenSoundFile("GameData/music/title.ogg", 3, -1);
    ScaleSoundVolume(static_cast<int>(soundManager.bgmVolume), soundManager.bgmHandle[0]);
    SetSoundLoopBackTime(29432, soundManager.bgmHandle[0]);
    soundManager.startMusic(soundManager.bgmHandle[0]);
}

}  // namespace menu

void MenuManager::reloadScoreSlots() {
    teamTotal[0] = 0;
    teamTotal[1] = 0;
    grandTotal = 0;
    for (int i = 0; i < 50; ++i) {
        // A missing file logs "R3 file not found\n" and gives all bits set, summed like any other value.
        scoreSlot[i] = saveDataManager.readInt64(savefile::kScore, i);
        teamTotal[i % 2] += scoreSlot[i];
    }
}

void MenuManager::update() {
    switch (scene) {
        case TitleMenu:
            updateTitleMenu();
            break;
        case PlayerSelect:
            updatePlayerSelect();
            break;
        case StageSelect:
            updateStageSelect();
            break;
        case LapSelect:
            updateLapSelect();
            break;
        case ResultArchive:
            updateResultArchive();
            break;
        case ReplayList:
            updateReplayList();
            break;
        case MusicRoom:
            updateMusicRoom();
            break;
        case Option:
            updateOption();
            break;
        case ReplaySavePrompt:
            updateReplaySavePrompt();
            break;
        case ReplaySave:
            updateReplaySave();
            break;
        case SpellPractice:
            updateSpellPractice();
            break;
        case Gallery:
            updateGallery();
            break;
        case GalleryView:
            updateGalleryView();
            break;
        case BossChallengeSelect:
            updateBossChallengeSelect();
            break;
        case BossChallengeLapSelect:
            updateBossChallengeLapSelect();
            break;
        case TeamDistribution:
            updateTeamDistribution();
            break;
        default:
            break;  // the opening runs inside the draw; unknown scenes run nothing
    }
}

namespace {

// Scene 0: 210 frames of logo, then the title.
void runOpening(MenuManager& m) {
    const int c = m.frameCounter;
    if (c == 0) {
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, m.circleLogoImage, 1, m.circleTextImage, "CIRCLELOGO");
    }
    if (c == 180) transitionManager.addTransition(0, 0, 0, 0, 30, "FADEIN");
    m.frameCounter = c + 1;
    if (m.frameCounter == 210) {
        m.scene = TitleMenu;
        m.frameCounter = 0;
    }
}

}  // namespace

void MenuManager::draw() {
    if (scene == Opening) {
        DrawRectangleShape(0, 0, 640, 480, colorWhite, 1);
        DrawTextWithFont(45, 390, "※本作品はSorevanProjectの二次創作作品です", PackScreenColour(96, 96, 96),
                         menu::font("LOADLOGO"), PackScreenColour(192, 192, 192));
    } else {
        DrawImageAt(0, 0, backgroundImage, 1);
    }
    transitionManager.updateLayer(1);
    switch (scene) {
        case Opening:
            runOpening(*this);
            break;
        case TitleMenu:
            drawTitleMenu();
            break;
        case PlayerSelect:
            drawPlayerSelect();
            break;
        case StageSelect:
            drawStageSelect();
            break;
        case LapSelect:
            drawLapSelect();
            break;
        case ResultArchive:
            drawResultArchive();
            break;
        case ReplayList:
            drawReplayList();
            break;
        case MusicRoom:
            drawMusicRoom();
            break;
        case Option:
            drawOption();
            break;
        case ReplaySavePrompt:
            drawReplaySavePrompt();
            break;
        case ReplaySave:
            drawReplaySave();
            break;
        case SpellPractice:
            drawSpellPractice();
            break;
        case Gallery:
            drawGallery();
            break;
        case GalleryView:
            drawGalleryView();
            break;
        case BossChallengeSelect:
            drawBossChallengeSelect();
            break;
        case BossChallengeLapSelect:
            drawBossChallengeLapSelect();
            break;
        case TeamDistribution:
            drawTeamDistribution();
            break;
        default:
            break;
    }
    transitionManager.updateLayer(0);
}
