// The boss challenge's shared timeline, phase ends and objects. The order of every step is part of the
// replay format: the pool adds and sounds of a frame come in exactly this order.
#include "stages/common/challenge.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "effects/fx_common.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"

namespace stage {

// Each call acts on the one case that matches stageFrame, so the setup at 0, 60 and 120 relies on
// the counter standing at each of those values for a single call.
void challengeScript(const ChallengeStage& s) {
    switch (stageManager.stageFrame) {
        case 0:
            if (s.resetsTotal) statusManager.challengeTotal = 100000000;
            // Its one theme, on channel 0 alone: nothing is opened on channels 1 and 2.
            stageStart({.stageTheme = s.music.stageTheme});
            if (s.livesOnSkip && inputManager.getHeldFrames(8) > 1) statusManager.lives = 99;
            break;
        case 60:
            stageBanners(s.music);
            effectManager.addEffect(pictureManager.handle<"BCNAME">(), 8, 0, 0.0, 0.0, "BCCUTIN", s.cutInRow);
            break;
        case 120:
            bossManager.spawn(s.phases, s.spells, pictureManager.getHandle(s.bossDot), "BOSS", s.bossName);
            bossManager.present = true;
            break;
        case 121:
            waitForBossDefeat();
            break;
        case 240:
            payChallengeClearBonus();
            break;
        case 360:
            endOfPlay();
            break;
        default:
            break;
    }
    // Outside the switch, so it also runs on the frames that have no case of their own.
    endStep();
}

void extraBossScript(const ChallengeStage& s) {
    switch (stageManager.stageFrame) {
        case 0:
            // This timeline opens no theme, so whatever still plays on the three channels is
            // stopped here.
            for (int c = 0; c < 3; ++c) HaltSound(soundManager.bgmHandle[c]);
            effectManager.addEffect(0, 0, 0, 0.0, 0.0, "FADEIN", 30.0);
            stageManager.work[0] = 0.0;
            break;
        case 60:
            effectManager.addEffect(pictureManager.handle<"ITEMLINE">(), 8, 0, 0.0, 0.0, "ITEMLINE", 0.0);
            break;
        case 120:
            bossManager.spawn(s.phases, s.spells, pictureManager.getHandle(s.bossDot), "BOSS", s.bossName);
            bossManager.present = true;
            startTalk();
            break;
        case 121:
            continueTalk();
            break;
        case 122:
            // The hold is set again on each call and the defeat tested last, so the call that sees
            // the boss beaten ends with the hold off. Talks are run in between because they can
            // start in mid-battle while the frame stands still.
            stageManager.hold = true;
            if (talkManager.talking) talkManager.runScript();
            if (bossManager.defeated) stageManager.hold = false;
            break;
        case 240:
            runTalk();
            break;
        case 360:
            payChallengeClearBonus();
            break;
        case 480:
            endOfPlay();
            break;
        default:
            break;
    }
    endStep();
}

std::int64_t challengeClearBonus(std::int32_t lives, std::int32_t bombs) {
    // Widened before multiplying: 3 lives and 2 bombs give 22,000,000, while 0 lives and 3 bombs
    // give -7,000,000. With no lives it takes 10 bombs to reach 0.
    return (static_cast<std::int64_t>(lives) - 1) * 10000000 + static_cast<std::int64_t>(bombs) * 1000000;
}

void payChallengeClearBonus() {
    const std::int64_t bonus = challengeClearBonus(statusManager.lives, statusManager.bombs);
    // No lives left would make it negative: it lowers the score, never below 0.
    if (bonus >= 0)
        statusManager.score += static_cast<std::uint64_t>(bonus);
    else
        statusManager.score = subtractFloor0(statusManager.score, static_cast<std::uint64_t>(-bonus));
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "STAGECLEAR", static_cast<double>(statusManager.bombs));
}

// ---------------------------------------------------------------------------------------------------------

void changeTeamForSet(int set) {
    // The array counts from 0, so element k belongs to set k + 1: closing set 1 reads element 1,
    // the team of set 2. The team is not switched here but when playerChange runs on the new
    // object.
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "PLAYERCHANGE",
                            static_cast<double>(menuManager.getChallengeSet(set)));
}

void endChallengeNonSpell(BossManager& b, const PhaseDef&) {
    soundManager.playSe<"BBREAK">();
    b.phasesLeft -= 1;
    b.cancelField();
    b.resetPhase();
    b.applyChallengeMultiplier();
}

void endChallengeCard(BossManager& b, const PhaseDef& p) {
    // The record index is doubled plus one, so records 0, 1 and 2 go to slots 1, 3 and 5.
    b.endSpellCard(false, 2 * p.record + 1, false);
    // A row with set 0 asks for no change; without the test it would read element 0, the team of
    // the first set.
    if (p.set > 0) changeTeamForSet(p.set);
}

void endChallengeLastCard(BossManager& b, const PhaseDef& p) {
    // p.set is not looked at, so a value in the row has no effect here.
    b.endSpellCard(true, 2 * p.record + 1, false);
}

namespace {

// The capture of a card ended by its time: captured unless the player was hit (no "FAILED", no time-out
// test), the defeat time, a phase and a card down, the field cancelled into items and the capture plate.
void captureByTime(BossManager& b, const PhaseDef& p) {
    b.captureCard(2 * p.record + 1);
    b.cancelField();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SPELLGET", 0.0);
}

// A card that ends by its time and closes its set: the break, the capture, the reset (gone and beaten in
// practice), the row's drops, the challenge score multiplied, a set down and the set end.
void endCardByTime(BossManager& b, const PhaseDef& p) {
    // captureByTime is handed over as the capture step, to run inside the shared close. The drops,
    // the multiplier and the set count follow once that has returned.
    closeCardByTime(b, p, &captureByTime);
    dropExtras(p.script.drops);
    b.applyChallengeMultiplier();
    statusManager.setsLeft -= 1;
    if (p.set > 0) changeTeamForSet(p.set);
}

}  // namespace

void endChallengeSurvival(BossManager& b, const PhaseDef& p) {
    endCardByTime(b, p);
}

void endChallengeTimedCard(BossManager& b, const PhaseDef& p) {
    // Given back before the shared end, so the drops and a team change find the player already
    // visible and able to shoot.
    playerManager.shotEnabled = true;
    playerManager.visible = true;
    endCardByTime(b, p);
}

void endChallengeHiddenCard(BossManager& b, const PhaseDef& p) {
    soundManager.playSe<"BFBREAK">();
    // Called directly rather than through closeCardByTime, so the row's drops and set are not read
    // and the closing state has to be set by hand below.
    captureByTime(b, p);
    // The centre of the field: (32 + 416) / 2 = 224 and (16 + 464) / 2 = 240.
    effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, 224.0, 240.0, "BOSSBREAKB", 0.0);
    b.present = false;
    // The flag extraBossScript polls at frame 122 to let its timeline go on.
    b.defeated = true;
    b.isSpell = false;
    b.applyChallengeMultiplier();
}

void cardWithFrozenBonus(BossManager& b, const PhaseDef&) {
    b.bonusFrozen = true;
    b.isSpell = true;
}

void hiddenCardWithFrozenBonus(BossManager& b, const PhaseDef& p) {
    cardWithFrozenBonus(b, p);
    b.hidden = true;
}

// ---------------------------------------------------------------------------------------------------------

void playerChange(Effect& e) {
    // The exact comparison holds because changeTeamForSet stores a converted integer.
    if (e.doubleParam == 1.0)
        playerManager.setTeam(false, true);
    else if (e.doubleParam == 2.0)
        playerManager.setTeam(true, true);
    e.finished = true;
}

void challengeCutIn(Effect& e) {
    using fx::T;
    const int f = e.frame;
    // The bars' resting places, used from frame 30 to 134; the sweeps before and after start or
    // end at these values.
    int xa = -96, xb = 32;
    if (f < 30) {
        // work[0] is an angle in degrees that grows by 3 a frame. The upper bar goes from -480 to
        // about -96 and the lower from 416 to about 32, slowing as the sine nears 1.
        xa = T(sinDeg(e.work[0]) * 384 - 480);
        xb = T(416 - sinDeg(e.work[0]) * 384);
    } else if (f >= 135) {
        // The bars go on the way they came: at 90 degrees the upper one is at 672 and the lower at
        // -736.
        xa = T(sinDeg(e.work[4]) * 768 - 96);
        xb = T(32 - sinDeg(e.work[4]) * 768);
    }
    DrawImageAt(xa, 180, fx::image<"BCBAR">(), 1);
    DrawImageAt(xb, 280, fx::image<"BCBAR2">(), 1);
    if (f >= 30) {
        // work[1] gains 6 on each of 15 frames and is 90 at frame 44, where 234 - 202 = 32 meets
        // the resting place without a jump. work[3] then carries the heading out to the right.
        const int x = f <= 44   ? T(sinDeg(e.work[1]) * 234 - 202)
                      : f < 120 ? 32
                                : T(sinDeg(e.work[3]) * 576 + 32);
        DrawImageRegion(x, 196, 0, 224, 234, 32, e.image, 1);
    }
    if (f >= 45) {
        const int x = f <= 59   ? T(416 - sinDeg(e.work[2]) * 234)
                      : f < 120 ? 182
                                : T(182 - sinDeg(e.work[3]) * 576);
        // Names are 32 pixels high, so row 2 is cut from y = 64. The heading shares the picture,
        // at y = 224.
        DrawImageRegion(x, 296, 0, T(e.doubleParam * 32), 234, 32, e.image, 1);
    }
    // Comes after the drawing, so a paused cut-in stays on screen but does not move.
    if (!fx::playRuns()) return;
    // The angles are advanced for the frame about to be drawn, which is why the tests below use n
    // and not f.
    const int n = f + 1;
    e.frame = n;
    if (n < 30)
        e.work[0] += 3;
    else if (n < 45)
        e.work[1] += 6;
    else if (n <= 59)
        e.work[2] += 6;
    else if (n >= 120 && n <= 149)
        e.work[3] += 3;
    // A separate test, not part of the chain above: from 135 to 149 the plates and the bars leave
    // together, so both angles must advance.
    if (n >= 135 && n <= 164)
        e.work[4] += 3;
    else if (n >= 165)
        e.finished = true;
}

}  // namespace stage
