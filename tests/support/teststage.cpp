/*
 * Plays a small scripted stage that ends in a two-phase boss, through four functions that
 * installTestStage puts in the role table. The stage script moves the timeline on by one frame per
 * call and holds it at the boss frame until the boss is defeated. The boss battle picks its phase
 * by phasesLeft, and within a phase phaseStep separates the invulnerable opening from the attack.
 * Options are read afresh on each call, so a test can set them before or between updates. Boss
 * events gather in one list, stamped with a clock that restarts at the boss's entry.
 */
#include "support/teststage.h"

#include <cmath>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

TestStageOptions testStageOptions;

namespace {
std::vector<TestBossEvent> events;
int bossClock = 0;

// Only the pointer is kept, so the text must outlive the list; the callers here pass string
// literals.
void note(const char* what) {
    events.push_back({bossClock, bossManager.phasesLeft, what});
}

// Pictures of the stage's bullets, enemy and boss when a test registers them (render tests); 0 otherwise.
int picture(const char* key) {
    return pictureManager.getHandle(key);
}

void fillPool() {
    // Slow, uncancellable bullets that stay on screen: the pool stays at its cap.
    while (shotManager.liveBullets < ShotManager::kBulletCap) {
        const int a = randomInt(359);
        const int r = randomInt(180);
        shotManager.addBullet({.uncancellable = true,
                               .killOffscreen = false,
                               .x = 224.0 + r * std::cos(a * kDegToRad),
                               .y = 200.0 + r * std::sin(a * kDegToRad),
                               .speed = 0.0,
                               .angle = static_cast<double>(a)});
    }
}

void stageScript() {
    StageManager& s = stageManager;
    const TestStageOptions& o = testStageOptions;
    if (o.fillBulletPool) fillPool();
    // With the boss at frame 240 the waves come at 40, 60 and so on to 220, ten in all.
    if (o.waves && s.stageFrame < o.bossFrame && s.stageFrame >= 40 && s.stageFrame % 20 == 0) {
        const int spread = randomInt(30);
        shotManager.addBulletFan({.image = picture("TESTSTAGEBULLET"),
                                  .count = 7,
                                  .angleStep = 15,
                                  .x = 224.0,
                                  .y = 60.0,
                                  .speed = 3.0,
                                  .angle = 45.0 + spread,
                                  .hitRadius = 3.0,
                                  .grazeRadius = 6.0});
    }
    if (o.waves && s.stageFrame == 60)
        zakoManager.addZako(100, 40, picture("TESTSTAGEZAKO"), 0, BreakRed, 0, 0, 0, "TESTZAKO");
    // On the first call at the boss frame hold is still false. It is set below, which keeps later
    // calls from spawning the boss again.
    if (s.stageFrame == o.bossFrame && !s.hold) {
        // The flag is up only while clear() runs, so it cannot affect bullets removed later.
        statusManager.cancelBullets = true;
        shotManager.clear();
        statusManager.cancelBullets = false;
        bossManager.spawn(2, 1, picture("TESTSTAGEBOSS"), "BOSS", "Testboss");
        bossManager.present = true;
        // Reset before the note, so the spawn event carries frame 0.
        bossClock = 0;
        note("spawn");
    }
    // The timeline waits at the boss frame until the boss is beaten.
    s.hold = s.stageFrame == o.bossFrame && !bossManager.defeated;
    // On the call that finds the boss defeated the frame moves on at once, so the next call is
    // past the boss frame and cannot spawn a second boss.
    if (!s.hold) s.stageFrame += 1;
}

void bulletUpdate(Bullet& b) {
    if (b.kind == "NORMAL") b.moveNormal();
}

void enemyUpdate(Zako& z) {
    if (!z.started) {
        z.setHpAndRadii(20, 8.0, 12.0);
    }
    z.moveAtAngle(1.5, 90.0, 600);
    if (z.y > 500.0 || z.hp <= 0) z.dead = true;
}

void attackNonSpell(BossManager& b) {
    // The caller raises phaseFrame after the attack, so the first call sees 0 and fires at once.
    // Twelve bullets 30 degrees apart close the circle, and the random offset turns it.
    if (b.phaseFrame % 12 == 0) {
        const int offset = randomInt(20);
        shotManager.addBulletRing({.image = picture("TESTSTAGEBULLET"),
                                   .count = 12,
                                   .angleStep = 30,
                                   .x = b.x,
                                   .y = b.y,
                                   .speed = 2.5,
                                   .angle = static_cast<double>(offset),
                                   .spawnRadius = 16.0});
    }
    b.wander(2.0, 60);
}

void attackSpell(BossManager& b) {
    // Runs only once the opening is over, so the bonus is not penalized during those 30 updates.
    b.penalizeSpellBonus();
    if (b.phaseFrame % 8 == 0) {
        // In degrees, with y growing downwards: a player straight below the boss gives 90.
        const double aim = std::atan2(playerManager.y - b.y, playerManager.x - b.x) / kDegToRad;
        const int jitter = randomInt(10);
        // Five bullets 12 degrees apart span 48, so taking 24 off the aim centres the fan on the
        // player before the jitter.
        shotManager.addBulletFan({.image = picture("TESTSTAGEBULLET"),
                                  .count = 5,
                                  .angleStep = 12,
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 3.5,
                                  .angle = aim - 24.0 + jitter});
    }
    b.wanderTowardPlayer(1.5, 90);
}

void bossBattle(BossManager& b) {
    const TestStageOptions& o = testStageOptions;
    // Counted before the phases run, so events of the first battle update after the spawn carry
    // frame 1.
    ++bossClock;
    if (b.phasesLeft == 2) {
        if (!b.phaseDeclared) {
            b.setLifeBar(106, 40, 20, 250, 67, 1);
            b.declarePhase(false, o.phase1Hp, o.phase1Seconds, 18.5, 25.0, 1, 0);
            b.invulnerable = true;
            note("declare");
        }
        // The boss takes no damage while it moves into place. The 60th update sets phaseFrame back
        // to 0, so the attack starts on the next update from its own frame 0.
        if (b.phaseStep == 0) {
            b.moveTo(224.0, 136.0, 60);
            if (++b.phaseFrame >= 60) {
                b.phaseStep = 1;
                b.phaseFrame = 0;
                b.invulnerable = false;
            }
        } else {
            attackNonSpell(b);
            ++b.phaseFrame;
        }
        if (b.hp <= 0 || (b.secondsLeft <= 0 && b.frameInSecond == 1.0)) {
            // Hit points come first, so a boss beaten on the very update its time runs out counts
            // as beaten. The note precedes the decrement and therefore still shows two phases
            // left.
            note(b.hp <= 0 ? "beaten" : "timeout");
            soundManager.playSe("BBREAK", 1.0);
            b.phasesLeft -= 1;
            b.cancelField();
            b.resetPhase();
            b.addConnectBonusToScore();
        }
        // phasesLeft may just have dropped to 1; without this return the spell card would be
        // declared in the same update.
        return;
    }
    if (b.phasesLeft == 1) {
        if (!b.phaseDeclared) {
            b.setLifeBar(106, 40, 20, 0, 317, 2);
            b.declarePhase(true, o.spellHp, o.spellSeconds, 18.5, 25.0, 2, o.spellBonus);
            b.setSpellName("試験「二つ目の相」");
            soundManager.playSe("SPELLATTACK", 1.0);
            b.defeatSeconds = ReadMillisecondClock();
            b.countSpellAttempt(o.spellCard);
            b.invulnerable = true;
            note("declare");
        }
        if (b.phaseStep == 0) {
            // The spell's opening is 30 updates and has no move of its own.
            if (++b.phaseFrame >= 30) {
                b.phaseStep = 1;
                b.phaseFrame = 0;
                b.invulnerable = false;
            }
        } else {
            attackSpell(b);
            ++b.phaseFrame;
        }
        if (b.hp <= 0 || (b.secondsLeft <= 0 && b.frameInSecond == 1.0)) {
            note(b.hp <= 0 ? "beaten" : "timeout");
            // Card k passes 2k + 1, so card 3 passes 7. phasesLeft is not lowered here.
            b.endSpellCard(true, 2 * o.spellCard + 1, true);
        }
    }
}
}  // namespace

void installTestStage(int stageType) {
    // Roles not set below keep the defaults of StageRoles.
    StageRoles roles;
    roles.stageScript = stageScript;
    roles.bulletUpdate = bulletUpdate;
    roles.enemyUpdate = enemyUpdate;
    roles.bossBattle = bossBattle;
    setStageRoles(stageType, roles);
}

// The pointer is into the live list: the next event or a clear may make it invalid.
const TestBossEvent* testBossEvents(int* count) {
    *count = static_cast<int>(events.size());
    return events.data();
}

void clearTestBossEvents() {
    events.clear();
    bossClock = 0;
}
