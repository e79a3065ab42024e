/*
 * Advances a play by one frame and provides the resets and hooks through which the rest of the
 * program drives it. Replay input and the pause menu come first, and either can end the frame;
 * after them the objects move in a fixed order, then script, connect chain, high score and play
 * time follow. The state lives in global managers, so each step sees what the steps before it
 * changed, and the current stage's traits and roles choose the rules. Drawing is reached only
 * through a hook.
 */
#include "core/gameplay.h"

#include <cmath>

#include "core/boss.h"
#include "core/draw.h"
#include "core/gameplaydeps.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "frame/data_files.h"
#include "kit/scene3d.h"

void updateFiringAndBombs();

// Told the name of a step as it is reached; null turns tracing off. Steps passed over are not
// reported, so "boss" appears only while a boss is present.
void (*gameplayTraceHook)(const char* step) = nullptr;
void (*gameplayDrawHook)() = nullptr;
// Takes the place of the stage's own script in practice; while null, practice runs no script at
// all.
void (*practiceStageScriptHook)() = nullptr;

namespace {
inline void trace(const char* step) {
    if (gameplayTraceHook) gameplayTraceHook(step);
}

// Step 1.1: the pause row ends a playback at once and returns to the replay list.
void endPlaybackByPauseRow() {
    menuManager.reset();
    clearPlayPools();
    menuManager.scene = ReplayList;
    gameManager.programState = StateFrontEnd;
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    // A reference, so the title music opened below lands in channel 0's slot. All channels are
    // halted before that handle is released.
    int& h = soundManager.bgmHandle[0];
    ReleaseImageHandle(h);  // the stage theme it replaces, released once
    h = OpenSoundFile(kTitleMusicPath, 3, -1);
    ScaleSoundVolume(static_cast<int>(soundManager.bgmVolume), h);
    SetSoundLoopBackTime(29432, h);
    soundManager.startMusic(h);
    transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
    transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    statusManager.replaying = false;
    inputManager.closeReplayFile();
}

// The ending has cut to black: past the stage's cut frame the play is neither paused nor updated.
bool endingCut() {
    // A cut of 0 or less means the stage has none. The test is strict: with a cut at 5000, frame
    // 5000 still updates and 5001 is the first that does not.
    const int cut = currentTraits().endingCutFrame;
    return cut > 0 && stageManager.stageFrame > cut;
}

// Step 1. Returns false when the playback has ended (the update then stops at once).
bool replayInput() {
    if (!statusManager.replaying) return true;
    trace("replay");
    if (inputManager.getLiveHeldFrames(RowPause) > 0) {
        endPlaybackByPauseRow();
        return false;
    }
    if (!inputManager.rebuildFromReplay()) return false;
    // Asked again after the rebuild, so a playback that ended during it, or a program state other
    // than gameplay, stops this frame too.
    return statusManager.replaying && gameManager.programState == StateGameplay;
}

// Steps 2 and 3. Returns false while the play stays paused or stopped (or has been left).
bool pauseStep() {
    PauseManager& pm = pauseManager;
    bool openMenu = pm.paused || pm.stopped;
    // Only the first frame of a press counts, so holding the key cannot open the menu again, and
    // the earliest stage frame that can pause is 31. A refused press falls through and the play
    // goes on.
    if (stageManager.stageFrame > 30 && heldFrames(RowPause) == 1 && !openMenu) {
        trace("pause");
        if (!pm.pauseBlocked && !endingCut()) {
            pm.paused = true;
            pm.decideLock = true;
            playSound<"PAUSE">();
            // Practice keeps its music playing through the pause.
            if (!statusManager.practice) {
                for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
            }
            openMenu = true;
        }
    }
    if (!openMenu) return true;
    trace("pausemenu");
    // Counted before the menu update, and already on the frame that opens the menu: from 0, the
    // lock is set for 14 updates and gone for the 15th.
    if (pm.decideLock && ++pm.decideLockFrames >= 15) {
        pm.decideLock = false;
        pm.decideLockFrames = 0;
    }
    if (pm.moveLock && ++pm.moveLockFrames >= 3) {
        pm.moveLock = false;
        pm.moveLockFrames = 0;
    }
    pm.update();
    // The menu may have left the play with both flags clear, so this is asked first. If it merely
    // closed, the play advances in this same frame.
    if (playWasLeft()) return false;
    return !(pm.paused || pm.stopped);
}

// Challenge stages earn bombs over time. From 0, 2100 frames bring the gauge to exactly 10500,
// which is not enough; the next makes 10505, gives one bomb and drops the excess. While a
// condition below holds, gauge and refill delay both keep their values.
void bombGauge() {
    PlayerManager& p = playerManager;
    if (!currentTraits().isChallenge() || !p.shotEnabled) return;
    if (p.bombing || p.dying || p.invincible || p.hit || talkManager.talking || statusManager.practice)
        return;
    if (p.bombRefillDelay > 0) {
        --p.bombRefillDelay;
        return;
    }
    p.bombGauge += 5;
    if (p.bombGauge > 10500) {
        playSound<"SPELLGET">();
        statusManager.bombs += 1;
        p.bombGauge = 0;
    }
}

// Runs the boss's clocks and wears down the capture reward. The spell clock and the reward go on
// even while the last phase's timer is held.
void phaseTimer() {
    BossManager& b = bossManager;
    const PlayerManager& p = playerManager;
    const StageTraits& traits = currentTraits();
    const bool frozenLastPhase =
        traits.lastPhaseTimerHolds && b.phasesLeft == 1 && (p.bombing || p.hit || p.invincible || p.dying);
    if (!frozenLastPhase) {
        // A counter at 0 passes this test, so the first second is taken on the first frame, not
        // after 60. At 0 hp the seconds still fall, but silently; below 0 they stop.
        if (b.phaseTimerFrames % 60 == 0 && b.hp >= 0) {
            b.secondsLeft -= 1;
            if (b.hp != 0 && b.secondsLeft < 10) playSound(b.secondsLeft >= 5 ? "TIMER1" : "TIMER2");
        }
        b.phaseTimerFrames += 1;
        b.frameInSecond -= 1.0;
        if (b.frameInSecond <= 0.0) b.frameInSecond = 60.0;
    }
    if (b.isSpell) {
        if (b.spellTimerFrames % 60 == 0) b.spellSeconds += 1;
        b.spellFrames += 1;
        if (b.spellFrames >= 60) b.spellFrames = 0;
        b.spellTimerFrames += 1;
    }
    if (traits.isStory()) {
        // From 0, the first 300 frames cost nothing; the 301st is the first to take 140.
        if (b.isSpell && !b.bonusFrozen) {
            // The bonus never goes below 0: an unsigned wrap would pay a huge capture.
            if (b.bonusDecayFrames >= 300) b.spellBonus = subtractFloor0(b.spellBonus, 140);
            b.bonusDecayFrames += 1;
        }
    } else if (traits.isChallenge() && !talkManager.talking) {
        if (b.bonusDecayFrames >= 300) {
            // About 0.021 a second at 60 frames, so a multiplier of 2.0 needs some 2858 frames to
            // reach the floor of 1.0. Talking holds the grace count as well.
            b.multiplier -= 0.00035;
            if (b.multiplier < 1.0) b.multiplier = 1.0;
        }
        b.bonusDecayFrames += 1;
    }
}

void runStageScript() {
    if (statusManager.practice) {
        if (practiceStageScriptHook) practiceStageScriptHook();
        return;
    }
    const StageRoles* roles = currentStageRoles();
    if (roles && roles->stageScript) roles->stageScript();
}

// Counts down an open chain and pays its score when the limit reaches 0. Talking freezes the
// countdown.
void connectChain() {
    StatusManager& s = statusManager;
    if (!s.connecting || talkManager.talking) return;
    s.connectTimeLimit -= 1;
    if (s.connectTimeLimit <= 0) {
        playSound<"CSF">();
        s.score += s.connectScore;
        s.connecting = false;
    }
    if (bossManager.present) {
        bossManager.connectBonus = s.connectScore;
        bossManager.connectBonusIncluded = true;
        s.connecting = false;
    }
}
}  // namespace

void drawGameplayFrame() {
    if (gameplayDrawHook) gameplayDrawHook();
}

// Empties the object pools only; player, boss, talk and score stay as they are, unlike in
// resetPlayObjects.
void clearPlayPools() {
    zakoManager.clear();
    shotManager.clear();
    playerShotManager.clear();
    itemManager.clear();
    effectManager.clear();
}

void updateGameplay() {
    if (!replayInput()) return;
    if (!pauseStep()) return;
    // Past the ending's cut nothing moves or collides, but the script and the counters below still
    // run.
    if (!endingCut()) {
        trace("gauge");
        bombGauge();
        trace("player");
        playerManager.update();
        trace("shots");
        playerShotManager.update();
        trace("fire");
        updateFiringAndBombs();
        trace("items");
        itemManager.update();
        trace("bullets");
        // Read after the firing step, so a bomb state changed there already counts for this
        // frame's bullets and lasers.
        const bool teamABomb = !playerManager.teamB && playerManager.bombing;
        if (teamABomb) shotManager.cancelAll();
        shotManager.updateBullets();
        trace("lasers");
        // Repeated so that shots added during the bullet pass are cancelled before the lasers
        // update.
        if (teamABomb) shotManager.cancelAll();
        shotManager.updateLasers();
        trace("zakos");
        zakoManager.update();
        if (bossManager.present) {
            trace("boss");
            // A leaving boss has its clocks stopped, yet its battle function still runs.
            if (!bossManager.leaving) phaseTimer();
            updateBossBattle();
        }
    }
    trace("script");
    runStageScript();
    trace("connect");
    connectChain();
    trace("hiscore");
    // Comes after the connect chain, so a chain paid this frame counts at once.
    if (statusManager.score > statusManager.hiScore) statusManager.hiScore = statusManager.score;
    trace("playtime");
    if (!talkManager.talking) statusManager.playFrames = savefile::countUp(statusManager.playFrames);
}

// Contact is tested after the battle function, at the boss's position of this frame, and also when
// the stage has no such function.
void updateBossBattle() {
    const StageRoles* roles = currentStageRoles();
    if (roles && roles->bossBattle) roles->bossBattle(bossManager);
    bossContactTest();
}

// A box test, then a circle test, both strict. With radii 20 and 3 the squared reach is 529:
// offsets 15 and 17 give 514 and hit, 17 and 17 give 578 and miss. A hit already taken from an
// enemy this frame returns early, so the miss sound is not repeated.
void bossContactTest() {
    const BossManager& b = bossManager;
    const PlayerManager& p = playerManager;
    if (b.hidden || p.dying || p.bombing || p.invincible || p.hit || b.leaving || b.intangible) return;
    const double d = b.hasLargeForm() ? 94.0 : 32.0;
    const double dx = b.x - p.x, dy = b.y - p.y;
    if (!(dx > -d && dx < d && dy > -d && dy < d)) return;
    const double r = b.bodyRadius + p.hitRadius;
    if (!(r * r > dx * dx + dy * dy)) return;
    playSound<"MISS">();
    playerManager.hit = true;
}

void resetPlayObjects() {
    statusManager.resetForPlay();
    stageManager.resetForPlay();
    ReleaseImageHandle(stageManager.backgroundImage);
    ReleaseModel(stageManager.backgroundModel);
    stageManager.backgroundImage = 0;
    stageManager.backgroundModel = 0;
    resetGameplayDraw();  // the ripple's counter and the backgrounds' scrolls and load-once marks
    // A play starts from the kit's camera, light and fog, whatever the play before left (markers placed by
    // projection depend on them).
    kit::scene3d::restoreDefaults();
    // Read after statusManager.resetForPlay(), which therefore has to leave the practice flag
    // alone.
    pauseManager.resetForPlay(statusManager.practice);
    playerManager.reset();
    // Must follow the status reset, so that these values stand whatever it set.
    if (statusManager.practice) {
        statusManager.lives = 1;
        statusManager.bombs = 0;
    }
    zakoManager.clear();
    shotManager.resetForPlay();  // bullet ids begin again at 0 only here
    playerShotManager.clear();
    itemManager.clear();
    bossManager.resetForPlay();
    talkManager.reset();
    effectManager.clear();
    resetStagePackageStates();
}

void applyTeamSprites(bool teamB) {
    PlayerManager& p = playerManager;
    p.setBodySheets(assetHandOver.teamDots[0], assetHandOver.teamDots[1]);
    if (teamB) return;  // team B keeps sprites 2 to 5 as they are
    for (int i = 0; i < 4; ++i) p.sprite[2 + i] = assetHandOver.teamSprites[i];
}

// Copies the handles held at the time of the call; images loaded later reach these fields only
// through another call.
void handOverImages() {
    const AssetHandOver& a = assetHandOver;
    playerManager.setMarkerImages(a.markerImages[0], a.markerImages[1]);
    statusManager.frameImage = a.frameImage;
    statusManager.bombMarkImage = a.starImage;
    statusManager.lifeMarkImage = a.heartImage;
    statusManager.pointImage = a.itemImage;
    statusManager.lineImage = a.lineImage;
    pauseManager.gearImage = a.gearImage;
    talkManager.setFrameImage(a.talkFrameImage);
}

void joinGameplayHooks() {
    programHooks.updateGameplay = updateGameplay;
    // The full gameplay draw may have been joined already; it then stays.
    if (!programHooks.drawGameplay) programHooks.drawGameplay = drawGameplayFrame;
    programHooks.clearPlayPools = clearPlayPools;
    programHooks.resetPlayObjects = resetPlayObjects;
    programHooks.readPlaySettings = [](PlaySettings& out) {
        out.teamB = playerManager.teamB;
        out.stageType = stageManager.stageType;
        out.lap2 = stageManager.lap2;
        out.level = stageManager.level;
        out.replaying = statusManager.replaying;
        out.practice = statusManager.practice;
    };
    // Takes over only what defines the play. The replaying and practice flags of the settings are
    // not applied.
    programHooks.applyReplayHeader = [](const PlaySettings& h) {
        playerManager.setTeam(h.teamB, false);
        stageManager.stageType = h.stageType;
        stageManager.lap2 = h.lap2;
        stageManager.level = h.level;
    };
    programHooks.setSessionRecords = [](std::uint64_t hiScore, std::int32_t playFrames) {
        // A missing Score.svd reads as -1: shown and compared as 0, so a first record can be beaten and
        // saved.
        statusManager.hiScore = statusManager.practice || hiScore == UINT64_MAX ? 0 : hiScore;
        statusManager.playFrames = playFrames;
    };
    programHooks.challengeSets = &challengeSetsOfType;
    // Every boss-challenge play starts on the full total, recorded or played back: a playback must not take
    // the total a play before it left (it would show another score than its recording).
    programHooks.beginPlay = [](const PlaySettings& play) {
        // Taken from the settings passed in, not from the current stage. This hook has to run
        // before resetPlayObjects, which uses the total.
        const int sets = stageTypeDesc(play.stageType).traits.challengeSets;
        if (sets <= 0) return;
        statusManager.challengeTotal = 100000000;
        statusManager.totalSets = sets;  // the reset of the play's objects starts the sets left from it
    };
    programHooks.isReplaying = [] { return statusManager.replaying; };
    programHooks.setReplaying = [](bool on) { statusManager.replaying = on; };
    programHooks.isPaused = [] { return pauseManager.paused; };
    programHooks.isStopped = [] { return pauseManager.stopped; };
    programHooks.applyTeamSprites = applyTeamSprites;
    programHooks.handOverImages = handOverImages;
}

// The behaviour runs first, so contact is judged where it left the enemy. The box caps the reach
// at 32 pixels on each axis: with a radius sum of 43, an enemy 35 to the side still misses.
void Zako::updateBehaviour() {
    if (behaviour) behaviour(*this);
    // Body contact, for every stage type (also those without an enemy behaviour). All comparisons strict.
    PlayerManager& p = playerManager;
    if (p.dying || p.bombing || p.invincible || p.hit || noContact) return;
    const double px = p.x, py = p.y;
    if (!(y > py - 32.0 && y < py + 32.0 && x > px - 32.0 && x < px + 32.0)) return;
    const double r = bodyRadius + p.hitRadius;
    if (!(r * r > (y - py) * (y - py) + (x - px) * (x - px))) return;
    playSound<"MISS">();
    p.hit = true;
}

void Laser::updateBehaviour() {
    if (behaviour) behaviour(*this);
}

// The corners and the following segments are updated before the head moves, so they work from its
// position of the previous frame.
void straightLaser(Laser& laser) {
    laser.updateSegmentCorners();
    laser.followHead();
    if (LaserSegment* head = laser.head()) {
        head->x += std::cos(head->angle) * head->speed;
        head->y += std::sin(head->angle) * head->speed;
        // The limit is a lower threshold, tested before the change: speed 4.0 with limit 3.0 and
        // acceleration -0.5 goes 3.5, 3.0, 2.5 and then holds. The move above used the old speed.
        if (head->speed >= head->speedLimit) head->speed += head->acceleration;
    }
    laser.frame += 1;
    // Counted from 0, the laser is marked dead on its 121st update.
    if (laser.frame > 120) laser.dead = true;
}
