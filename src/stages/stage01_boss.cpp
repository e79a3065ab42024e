// Stage type 1's boss battle (the mid-boss and the boss): the phase table of both laps and the phase
// procedure. Attack programs run on the phase frame counter T (bossManager.phaseFrame).
#include "core/boss.h"
#include "core/dispatch.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage01.h"

namespace {

using stage::BarRule;
using stage::kBonusUnchanged;
using stage::kCardBar;
using stage::kMidBar;
using stage::kTwoPartBar;
using stage::PhaseDef;

// Drives the battle one call per frame: the row for the current lap, kind and phases left is
// looked up, and its flags choose between the retreat, a non-spell and a card. Both kinds of
// attack phase go through two steps kept in phaseStep: 0 is the untouchable entry move, 3 is the
// attack, opened by one sound cue. The phase frame is counted in both steps and restarted between
// them. Whichever step is running, the end test comes last and hands over to the shared ending
// routines.
constexpr PhaseDef kPhases[] = {
    {false, "MIDDLE", 2, false, false, 700, 40, 0, BarRule::Always, kMidBar, 2, nullptr, -1},
    {false, "MIDDLE", 1, false, true, 625, 40, 0, BarRule::None, kMidBar, 2, nullptr, -1},
    {false, "BOSS", 4, false, false, 750, 40, 0, BarRule::Always, kTwoPartBar, 1, nullptr, -1},
    {false, "BOSS", 3, true, false, 900, 70, 1000000, BarRule::PracticeOnly, kCardBar, 2,
     "蛍符「オポジット・トラップライト」", 0},
    {false, "BOSS", 2, false, false, 750, 40, kBonusUnchanged, BarRule::Always, kTwoPartBar, 1, nullptr, -1},
    {false, "BOSS", 1, true, false, 1000, 70, 1200000, BarRule::PracticeOnly, kCardBar, 2,
     "光符「飛んで火に入る夏の虫」", 1},
    {true, "MIDDLE", 3, false, false, 700, 40, 0, BarRule::Always, kTwoPartBar, 1, nullptr, -1},
    {true, "MIDDLE", 2, true, false, 700, 70, 1500000, BarRule::PracticeOnly, kCardBar, 2, "落星「異郷土蛍」", 2},
    {true, "MIDDLE", 1, false, true, 625, 40, kBonusUnchanged, BarRule::None, kMidBar, 2, nullptr, -1},
    {true, "BOSS", 4, false, false, 750, 40, 0, BarRule::Always, kTwoPartBar, 1, nullptr, -1},
    {true, "BOSS", 3, true, false, 900, 70, 2000000, BarRule::PracticeOnly, kCardBar, 2,
     "蛍符「オポジット・トラップライト」", 3},
    {true, "BOSS", 2, false, false, 750, 40, kBonusUnchanged, BarRule::Always, kTwoPartBar, 1, nullptr, -1},
    {true, "BOSS", 1, true, false, 1000, 70, 2200000, BarRule::PracticeOnly, kCardBar, 2, "蟲符「蚊柱包囲網」", 4},
    {true, "BOSS", 99, true, false, 750, 99, 9999999999LL, BarRule::Always, kCardBar, 2, "「ルミネフォートレス」",
     146},
};

}  // namespace

// The row count comes from the array itself, so a row can be added without touching this call. The
// result may be null, which the battle takes as nothing to do.
const stage::PhaseDef* stage01Phase(bool lap2, const char* kind, int phasesLeft) {
    return stage::findPhase(kPhases, static_cast<int>(sizeof kPhases / sizeof kPhases[0]), lap2, kind, phasesLeft);
}

void bossBattle01(BossManager& boss) {
    const PhaseDef* p = stage01Phase(stageManager.lap2, boss.kind.c_str(), boss.phasesLeft);
    if (!p) return;
    if (p->retreat) {
        stage::midBossRetreat(*p);
        return;
    }
    const bool mid = boss.kind == "MIDDLE";
    // While the talk before her first boss phase is running the frame ends here, so the phase is
    // not declared and T does not move.
    if (!mid && boss.phasesLeft == 4 && talkManager.isTalking()) {
        boss.invulnerable = true;
        return;
    }
    if (!p->spell) {
        if (boss.phaseStep == 0) {
            if (!boss.phaseDeclared) {
                // Only the mid-boss's first phase, 3 left in lap 2 or 2 in lap 1, places her
                // outside the field; later phases move her from where she already is.
                if (mid && boss.phasesLeft == (stageManager.lap2 ? 3 : 2)) {
                    boss.x = -100;
                    boss.y = 0;
                }
                stage::declareNonSpell(*p);
            }
            if (!(!mid && boss.phasesLeft == 4)) boss.moveTo(224, 180, 90);
            boss.invulnerable = true;
            // T is counted before the test, so from T = 0 the 90th call ends the entry and the
            // attack step starts with T at 0.
            boss.phaseFrame += 1;
            if (boss.phaseFrame >= 90) {
                boss.moving = boss.invulnerable = false;
                boss.phaseStep = 3;
                boss.attackCuePlayed = false;
                boss.phaseFrame = 0;
                boss.work[0] = randomInt(360);
                if (!mid && boss.phasesLeft == 2) boss.spriteMode = 0;
            }
        } else if (boss.phaseStep == 3) {
            if (!boss.attackCuePlayed) {
                soundManager.playSe("CONS");
                boss.chargeShort = true;
                boss.attackCuePlayed = true;
                if (mid) boss.spriteMode = 3;
            }
            // The attack programs of the non-spell phases are still to come: the phase counts its frames.
            boss.phaseFrame += 1;
        }
        if (stage::phaseOver()) stage::endNonSpell(mid && !stageManager.lap2);
        return;
    }
    if (boss.phaseStep == 0) {
        if (!boss.phaseDeclared) stage::declareSpell(*p, pictureManager.getHandle("LUMBRIPIC"));
        if (mid) boss.moveTo(224, 196, 180);
        else boss.moveTo(224, 136, 180);
        boss.invulnerable = true;
        // Here the test comes before the count: from T = 0 the 181st call resets T, and the
        // increment below makes it 1 as the attack step begins.
        if (boss.phaseFrame >= 180) {
            boss.phaseFrame = 0;
            boss.moving = false;
            // Only the overdrive card, the row with 99 phases left, stays invulnerable once the
            // attack starts.
            boss.invulnerable = p->phasesLeft == 99;
            boss.phaseStep = 3;
        }
        boss.phaseFrame += 1;
    } else if (boss.phaseStep == 3) {
        if (!boss.attackCuePlayed) {
            soundManager.playSe("CONB");
            boss.chargeLong = true;
            boss.attackCuePlayed = true;
        }
        boss.phaseFrame += 1;
        boss.penalizeSpellBonus();
    }
    // One phase left marks the last card of a battle; the overdrive card carries 99 and so is not
    // reported as last.
    if (stage::phaseOver()) stage::endSpell(*p, boss.phasesLeft == 1, mid);
}

void registerStage01() {
    StageRoles r;
    r.stageScript = &stageScript01;
    r.bulletUpdate = &bulletUpdate01;
    r.enemyUpdate = &enemyUpdate01;
    r.bossBattle = &bossBattle01;
    r.laserUpdate = &laserUpdate01;
    setStageRoles(1, r);
}
