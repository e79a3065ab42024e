// The boss-phase runner. Every step keeps the order in which the game runs it: the random draws, pool adds,
// sounds and effects of a frame are part of every replay.
#include "stages/common/phase_runner.h"

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"

namespace stage {

namespace {

// Both special values are negative and must be caught before the cast, which would turn -1 or -2
// into a huge unsigned bonus.
std::uint64_t bonusOf(const BossManager& b, const PhaseDef& p) {
    if (p.bonus == kChallengeBonus) return statusManager.practice ? 100000000u : b.getChallengeScore();
    return p.bonus == kBonusUnchanged ? b.spellBonus : static_cast<std::uint64_t>(p.bonus);
}

// When the rule says no, nothing is written and the bar set earlier stays on screen.
void setBar(BossManager& b, const PhaseDef& p) {
    const BarRule rule = p.bar.rule;
    const bool show = rule == BarRule::Always || (rule == BarRule::PracticeOnly && statusManager.practice);
    const LifeBar& l = p.bar.life;
    if (show) b.setLifeBar(l.x1, l.x2, l.y, l.length1, l.length2, l.colour);
}

// A picture of the card's own replaces the one a slot held.
int loadInto(BossManager& b, int slot, const char* file) {
    // Released before the assignment, which overwrites the handle the slot held.
    ReleaseImageHandle(b.cutInImage[slot]);
    b.cutInImage[slot] = LoadImageFile(file, 0);
    return b.cutInImage[slot];
}

// Handles are 0 where the card has no such picture. The two-portrait effect is chosen by `two`,
// which comes from the row's partner fields and not from a handle's value.
struct CutInImages {
    int image = 0;
    int partner = 0;
    bool two = false;
};

// The slot of the card's own picture depends on the partner: with a partner file the partner takes
// slot 0 and the own picture slot 1, otherwise the own picture takes slot 0. Pictures named by key
// come from the picture manager and leave the slots alone.
CutInImages cutInOf(BossManager& b, const CutIn& c) {
    CutInImages out;
    out.two = c.partnerKey != nullptr || c.partnerFile != nullptr;
    if (c.partnerFile != nullptr) {
        // Both slots are emptied before either load. The zeros matter: loadInto releases what its
        // slot holds and would otherwise release the same handle a second time.
        ReleaseImageHandle(b.cutInImage[0]);
        b.cutInImage[0] = 0;
        ReleaseImageHandle(b.cutInImage[1]);
        b.cutInImage[1] = 0;
        out.partner = loadInto(b, 0, c.partnerFile);
        out.image = c.file != nullptr ? loadInto(b, 1, c.file) : pictureManager.getHandle(c.key);
        return out;
    }
    out.image =
        c.file != nullptr ? loadInto(b, 0, c.file) : (c.key != nullptr ? pictureManager.getHandle(c.key) : 0);
    if (c.partnerKey != nullptr) out.partner = pictureManager.getHandle(c.partnerKey);
    return out;
}

// The position is set before the declaration, so the row's declared step already sees the boss in
// place. Callers guard this with phaseDeclared.
void declareOnce(BossManager& b, const PhaseDef& p, const Place& place) {
    if (place.on) {
        b.x = place.x;
        b.y = place.y;
    }
    declare(b, p);
    if (p.script.declared) p.script.declared(b, p);
}

// The intro's move (Counted, Tested, Waiting, NamedLater).
template <class Form>
void moveIn(BossManager& b, const Form& in) {
    const Move& m = in.move;
    const int practiceFrames = in.practiceMoveFrames;
    const int frames = statusManager.practice && practiceFrames > 0 ? practiceFrames : m.frames;
    // The test reads the move's own frames, so practiceMoveFrames alone does not create a move.
    // With frames 90 and practiceMoveFrames 60, the story passes 90 and practice 60.
    if (m.frames <= 0 || (m.practiceOnly && !statusManager.practice)) return;
    if (!m.pulse)
        b.moveTo(m.x, m.y, frames);
    else if (b.phaseFrame <= frames)
        b.moveToThenPulse(m.x, m.y, frames);
}

// Setting frameInSecond to 0 also keeps the usual end test, which wants exactly 1.0 there, from
// ending the phase by time later in the same call.
void holdTimer(BossManager& b, int seconds) {
    b.secondsLeft = seconds;
    b.frameInSecond = 0.0;
}
void holdTimer(BossManager& b, const PhaseDef& p) {
    holdTimer(b, p.seconds);
}

// Counted: count, then test; the attack sees 0 first.
void intro(BossManager& b, const PhaseDef& p, const Counted& in) {
    if (!b.phaseDeclared) declareOnce(b, p, in.place);
    moveIn(b, in);
    // Set before beginAttack, which clears it; the other way round the attack would open with the
    // boss untouchable.
    if (!in.vulnerableInIntro) b.invulnerable = true;
    b.phaseFrame += 1;
    if (in.holdsTimer) holdTimer(b, p);
    if (in.beat) in.beat(b, p);
    // With frames 90 the calls see phaseFrame 0 to 89, and the 90th counts to 90 and begins the
    // attack. beginAttack puts the counter back to 0, and the program first runs on the next call.
    if (b.phaseFrame >= in.frames) beginAttack(b, p);
}

// Tested: test, then count; the attack sees 1 first.
void intro(BossManager& b, const PhaseDef& p, const Tested& in) {
    if (!b.phaseDeclared) declareOnce(b, p, in.place);
    if (in.holdsTimer) holdTimer(b, p);
    if (in.beat) in.beat(b, p);
    moveIn(b, in);
    b.invulnerable = true;
    // With frames 90 the calls see 0 to 90, 91 in all. beginAttack sets the counter to 0 and the
    // increment after it makes that 1, so this order decides what the program sees first.
    if (b.phaseFrame >= in.frames) beginAttack(b, p);
    b.phaseFrame += 1;
}

// A late declaration. Step 0: the timer held, a full bar undeclared, untouchable; on its last frame step 1
// follows in the same call. Step 1: the declaration on its first frame, the attack at its frame `frames`.
void intro(BossManager& b, const PhaseDef& p, const Waiting& in) {
    if (b.phaseStep == 0) {
        holdTimer(b, in.wait.seconds > 0 ? in.wait.seconds : p.seconds);
        if (!b.phaseDeclared) {
            const LifeBar& l = p.bar.life;
            b.setLifeBar(l.x1, l.x2, l.y, l.length1, l.length2, l.colour);
            // The end test also runs on these waiting frames, so under a test that reads hit
            // points the bar shown here has to be above 0 or the phase would end before its
            // declaration.
            const int shown = in.wait.hp > 0 ? in.wait.hp : p.hp;
            // This follows the hold at the top of the step, so the timer is held over the
            // provisional declaration only from the next call on.
            if (in.wait.provisionalSeconds > 0) {
                const bool none = in.wait.provisionalNoRadii;
                b.declarePhase(false, shown, in.wait.provisionalSeconds, none ? 0.0 : p.radii.body,
                               none ? 0.0 : p.radii.shot, p.bar.mode, b.spellBonus);
            } else
                b.maxHp = b.hp = shown;
        }
        b.invulnerable = true;
        if (!in.wait.movesAfter) moveIn(b, in);
        if (in.beat) in.beat(b, p);
        const int wait =
            statusManager.practice && in.wait.practiceFrames > 0 ? in.wait.practiceFrames : in.wait.frames;
        // Counting from 0 with a wait of 60, the calls that see 0 to 59 return here, and the one
        // that sees 60 goes on to step 1.
        if (b.phaseFrame < wait) {
            b.phaseFrame += 1;
            return;
        }
        b.moving = false;
        b.phaseStep = 1;
        // Step 1 counts from 1, the value the declaration below tests for. With stepsNextFrame the
        // counter stays at 1 until the next call, so the declaration is only put off, not skipped.
        b.phaseFrame = 1;
        if (in.wait.stepsNextFrame) return;
    }
    // The frame number guards this declaration, not phaseDeclared, because step 0 may already have
    // made a provisional one.
    if (b.phaseFrame == 1) {
        declare(b, p);
        if (p.script.declared) p.script.declared(b, p);
    }
    if (in.wait.movesAfter) moveIn(b, in);
    b.invulnerable = true;
    // An exact match on a count that starts at 1, so frames must be at least 1; at 1 the attack
    // begins on the declaration frame itself. The increment below then turns beginAttack's 0 into
    // 1.
    if (b.phaseFrame == in.frames) beginAttack(b, p);
    b.phaseFrame += 1;
}

// A survival card. Step 0: declared at once, the timer held, untouchable; on its last frame step 1 follows in
// the same call. Step 1: the card's announcement on its first frame (the bonus frozen from then on), the
// attack at its frame `frames`.
void intro(BossManager& b, const PhaseDef& p, const NamedLater& in) {
    if (b.phaseStep == 0) {
        holdTimer(b, p);
        // The bare declarePhase, not declare, which would announce the card at once and count its
        // attempt here.
        if (!b.phaseDeclared) declarePhase(b, p);
        b.invulnerable = true;
        b.phaseFrame += 1;
        // Counted first, then tested: with after at 60 the 60th call moves on. Unlike Waiting's
        // practiceFrames, practiceAfter does not fall back when it is 0; step 0 then lasts a
        // single frame in practice.
        if (b.phaseFrame < (statusManager.practice ? in.naming.practiceAfter : in.naming.after)) return;
        b.phaseStep = 1;
        b.moving = false;
        b.phaseFrame = 1;
    }
    if (b.phaseFrame == 1) {
        announceCard(b, p);
        // Frozen before the declared step runs, so that step sees the bonus as fixed.
        b.bonusFrozen = true;
        if (p.script.declared) p.script.declared(b, p);
    }
    moveIn(b, in);
    b.invulnerable = true;
    if (b.phaseFrame == in.frames) beginAttack(b, p);
    b.phaseFrame += 1;
}

// The mid-boss leaving: declared (no body contact, no timer, no circles; drawn as it is), still for
// `stillFrames` frames, then the move off the field; gone at `frames`.
void play(BossManager& b, const PhaseDef& p, const Retreat& in) {
    if (!b.phaseDeclared) {
        declare(b, p);
        b.leaving = true;
    }
    if (b.phaseStep != 0) return;
    // The counter is tested before it is raised: with stillFrames 90 the first move is made by the
    // call that sees 91. The phase ends when the count reaches `frames`, so that value has to
    // leave room for the move.
    if (b.phaseFrame > in.stillFrames) b.moveTo(in.move.x, in.move.y, in.move.frames);
    b.invulnerable = true;
    b.phaseFrame += 1;
    if (b.phaseFrame >= in.frames) {
        b.present = false;
        b.defeated = true;
    }
}

// The talk phase: no end test; the talk wait keeps it still without making it untouchable.
void play(BossManager& b, const PhaseDef& p, const TalkAndLeave& in) {
    // While a talk runs the count stands still. The talk begun at count 1 therefore pauses the
    // phase here, and the remaining frames are counted once it is over.
    if (talkManager.isTalking() || b.phaseStep != 0) return;
    if (!b.phaseDeclared) {
        // No body contact and no phase timer while the mid-boss talks and leaves.
        b.leaving = true;
        // Calls the boss record directly, so the row's bar rule and bar mode are not used.
        b.declarePhase(false, p.hp, p.seconds, p.radii.body, p.radii.shot, 1, b.spellBonus);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 1) talkManager.begin(1, false);
    if (b.phaseFrame >= in.frames) {
        b.present = false;
        b.defeated = true;
    }
}

// dropItem gets the kind and the picture separately, so a new kind needs its case here or it will
// fall with the score item's picture.
const char* itemImageKey(int kind) {
    switch (kind) {
        case ItemBomb:
            return "BOMBITEM";
        case ItemLife:
            return "EXTENDITEM";
        case ItemConnect:
            return "CONECTITEM";
        default:
            return "SCOREITEM";
    }
}

// The gate runs before the program, so the program can still override invulnerability for the
// frame. The cue also comes first, and the bonus shrinks last, for cards only.
void attack(BossManager& b, const PhaseDef& p) {
    const int gate = p.script.damageGateFrom;
    if (gate > 0 && b.phaseFrame >= gate) damageGate(b);
    playCue(b, p.script.cue);
    if (p.script.attack) p.script.attack(b, p);
    if (p.spell) b.penalizeSpellBonus();
}

// A fighting phase: the talk wait, the intro of its form or the attack, then the end test and its end.
template <class Form>
void play(BossManager& b, const PhaseDef& p, const Form& in) {
    // Returning here skips the intro and the end test, so the values shown during the talk cannot
    // end the phase. talkHoldSeconds is written last and so wins over the row's seconds.
    if (in.waitsForTalk && talkManager.isTalking()) {
        b.invulnerable = true;
        if (in.talkShowsRow) {
            b.hp = p.hp;
            b.secondsLeft = p.seconds;
        }
        if (in.talkHoldSeconds > 0) b.secondsLeft = in.talkHoldSeconds;
        return;
    }
    // beginAttack sets step 3 during an intro call, so the program starts one call later.
    if (b.phaseStep == 3)
        attack(b, p);
    else
        intro(b, p, in);
    // Tested on intro frames too. The end is called without a null check, so every row of a
    // fighting form must name one.
    if (phaseOver(p)) p.script.end(b, p);
}

// The capture index comes from the card record: record 5 gives 2 * 5 + 1 = 11.
void endSpell(BossManager& b, const PhaseDef& p, bool last) {
    // The card's end plays its own sound, counts the phase down and cancels the field.
    b.endSpellCard(last, 2 * p.record + 1, false);
    // The mid-boss items replace both the score ring and the row's extra drops.
    if (p.script.midBossItems) {
        dropMidBossItems();
        return;
    }
    dropScoreRing();
    dropExtras(p.script.drops);
}

}  // namespace

// The first matching row wins, so a duplicate further down is not reached. The result points into
// the table, which has to outlive it.
const PhaseDef* findPhase(std::span<const PhaseDef> table, bool lap2, std::string_view kind, int phasesLeft) {
    for (const PhaseDef& p : table) {
        if (p.lap2 == lap2 && kind == p.kind && p.phasesLeft == phasesLeft) return &p;
    }
    return nullptr;
}

// The row is looked up anew on each call. This is what moves the battle on: once an end lowers
// phasesLeft, the next call finds the next row.
void runBossBattle(BossManager& b, std::span<const PhaseDef> table) {
    const PhaseDef* p = findPhase(table, stageManager.lap2, b.kind, b.phasesLeft);
    if (p) runPhase(b, *p);
}

void runPhase(BossManager& b, const PhaseDef& p) {
    // The overloads of play for Retreat and TalkAndLeave are not templates, so they win over the
    // template one; the other four forms go to the template, which picks their intro overload.
    std::visit([&](const auto& in) { play(b, p, in); }, p.script.intro.form());
}

// Reads the global boss record, not a parameter. At 0 seconds left the phase still runs until
// frameInSecond is exactly 1.0.
bool phaseOver() {
    return bossManager.hp <= 0 || (bossManager.secondsLeft <= 0 && bossManager.frameInSecond == 1.0);
}

bool phaseOver(const PhaseDef& p) {
    const BossManager& b = bossManager;
    switch (p.script.endTest) {
        case EndTest::TimeOnly:
            // Hit points are ignored, so damage cannot end such a phase.
            return b.secondsLeft <= 0 && b.frameInSecond == 1.0;
        case EndTest::AnySecondsOut:
            return b.hp <= 0 || b.secondsLeft <= 0;
        case EndTest::HpOrTimeOut:
            break;
    }
    return phaseOver();
}

void declare(BossManager& b, const PhaseDef& p) {
    declarePhase(b, p);
    if (p.spell) announceCard(b, p);
}

// The bonus is worked out before the call, so with kBonusUnchanged the boss's current bonus is
// handed back to it.
void declarePhase(BossManager& b, const PhaseDef& p) {
    setBar(b, p);
    b.declarePhase(p.spell, p.hp, p.seconds, p.radii.body, p.radii.shot, p.bar.mode, bonusOf(b, p));
}

// The pictures are fetched first because the cut-in effect needs their handles. The attempt is
// counted with the plain record number, whereas the ends pass 2 * record + 1 for the capture.
void announceCard(BossManager& b, const PhaseDef& p) {
    const CutInImages cut = cutInOf(b, p.cutIn);
    b.setSpellName(p.cardName);
    soundManager.playSe<"SPELLATTACK">();
    effectManager.addEffect(pictureManager.handle<"SPELLFRAME">(), 8, 0, 0.0, 0.0, "SPELLFRAME", 0.0);
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SPELLNAME", 0.0);
    if (cut.two)
        effectManager.addEffect(cut.image, 5, 0, 0.0, 0.0, "CUTINDB", static_cast<double>(cut.partner));
    else
        effectManager.addEffect(cut.image, 5, 0, 0.0, 0.0, "CUTIN", 0.0);
    // The card's start time, from which its end works out the time taken (no pattern reads the clock).
    b.defeatSeconds = ReadMillisecondClock();
    b.countSpellAttempt(p.record);
}

void beginAttack(BossManager& b, const PhaseDef& p) {
    b.moving = false;
    // Only clears the flag. With staysInvulnerable it is left as the intro set it, and the attack
    // program has to clear it.
    if (!p.script.intro.staysInvulnerable()) b.invulnerable = false;
    b.phaseStep = 3;
    b.attackCuePlayed = false;
    b.phaseFrame = 0;
    // Runs last so that it can change what was just reset. Outside Counted, the intro still adds 1
    // to phaseFrame after this returns.
    if (p.script.start) p.script.start(b, p);
}

// A cue without a sound leaves before the latch is set, and its glow and pose are ignored as well.
void playCue(BossManager& b, const AttackCue& cue) {
    if (cue.sound == nullptr || b.attackCuePlayed) return;
    soundManager.playSe(cue.sound);
    if (cue.longCharge)
        b.chargeLong = true;
    else
        b.chargeShort = true;
    b.attackCuePlayed = true;
    if (cue.restartsAnimation) {
        b.spriteFrame = 0;
        b.animStep = 0;
    }
    if (cue.pose >= 0) b.spriteMode = cue.pose;
}

void damageGate(BossManager& b) {
    const PlayerManager& pl = playerManager;
    // Written both ways: in the player's normal state this makes the boss vulnerable, even if
    // something else had made it untouchable.
    b.invulnerable = pl.isBombing() || pl.isHit() || pl.isInvincible() || pl.isDying();
}

void endNonSpell(BossManager& b, const PhaseDef& p) {
    soundManager.playSe<"BBREAK">();
    b.phasesLeft -= 1;
    // The mid-boss items come before the field is cancelled and the row's extras after it;
    // swapping them would change the order of random draws and item adds.
    if (p.script.midBossItems) dropMidBossItems();
    b.cancelField();
    dropExtras(p.script.drops);
    b.resetPhase();
    if (b.connectBonus != 0) b.addConnectBonusToScore();
}

void endCard(BossManager& b, const PhaseDef& p) {
    endSpell(b, p, false);
}

void endLastCard(BossManager& b, const PhaseDef& p) {
    endSpell(b, p, true);
}

void endOverdrive(BossManager& b, const PhaseDef& p) {
    // The slow rule goes back to normal, whether or not the card changed it.
    playerManager.setInvertSlow(false);
    // Calls endSpellCard directly instead of endSpell, so the row's drops and midBossItems have no
    // effect here.
    b.endSpellCard(false, 2 * p.record + 1, false);
}

void endExplosion(BossManager& b, const PhaseDef& p) {
    const Drops& d = p.script.drops;
    soundManager.playSe<"BEXPLODE">();
    b.phasesLeft -= 1;
    // Exactly one of the two dropExtras calls runs. The flag only moves the drops, and with them
    // their random draws, to before or after the field cancel.
    if (!d.afterExplosion) dropExtras(d);
    b.cancelField();
    effectManager.addEffect(pictureManager.handle<"EXPLODE">(), 8, 0, b.x, b.y, "BEXPLODE", 0.0);
    b.addConnectBonusToScore();
    b.present = false;
    b.defeated = true;
    if (d.afterExplosion) dropExtras(d);
}

void endCardTwice(BossManager& b, const PhaseDef& p) {
    endCard(b, p);
    clearBulletsToItems();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SPELLGET", 0.0);
    b.resetPhase();
    b.addConnectBonusToScore();
}

void captureSurvivalCard(BossManager& b, int captureIndex, double x, double y, const Drops& extras) {
    b.captureCard(captureIndex);
    scoreItemRing(x, y, 50.0, 16, 22.5, 22.5);
    dropExtras(extras);
    clearBulletsToItems();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SPELLGET", 0.0);
}

namespace {

// The field's centre, where a survival card's score items lie.
constexpr double kCentreX = 224.0, kCentreY = 240.0;

// Has the signature of a PhaseStep so that closeCardByTime can take it as its capture.
void captureAtCentre(BossManager& b, const PhaseDef& p) {
    captureSurvivalCard(b, 2 * p.record + 1, kCentreX, kCentreY, p.script.drops);
}

}  // namespace

void closeCardByTime(BossManager& b, const PhaseDef& p, PhaseStep capture) {
    soundManager.playSe(statusManager.practice ? "BFBREAK" : "BBREAK");
    capture(b, p);
    // Cleared after the capture, which therefore still runs with the phase marked as a card.
    b.isSpell = false;
    if (statusManager.practice) {
        b.present = false;
        b.defeated = true;
    } else {
        b.resetPhase();
    }
}

void endSurvivalCard(BossManager& b, const PhaseDef& p) {
    closeCardByTime(b, p, &captureAtCentre);
    b.addConnectBonusToScore();
}

// Does not go through closeCardByTime: the boss leaves in story and practice alike, so there is no
// phase reset to choose.
void endLastSurvivalCard(BossManager& b, const PhaseDef& p) {
    soundManager.playSe<"BFBREAK">();
    captureAtCentre(b, p);
    effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, kCentreX, kCentreY, "BOSSBREAKB",
                            0.0);
    b.present = false;
    b.defeated = true;
    b.isSpell = false;
    b.addConnectBonusToScore();
}

void dropExtras(const Drops& d) {
    if (d.scatter.count > 0) scatterScoreItems(d.scatter.count, d.scatter.range, d.scatter.x, d.scatter.y);
    // The limit of 2 is the size of the items array; a larger itemCount still drops two.
    for (int i = 0; i < d.itemCount && i < 2; ++i) {
        const ItemDrop& item = d.items[i];
        dropItem(item.x, item.y, item.kind, itemImageKey(item.kind));
    }
}

void dropMidBossItems() {
    scatterScoreItems(20, 60, 209, 165);
    dropItem(224, 180, ItemBomb, "BOMBITEM");
}

void dropScoreRing() {
    // 16 items at steps of 22.5 degrees make 360, one full circle. The centre is read from the
    // global boss record.
    scoreItemRing(bossManager.x, bossManager.y, 50.0, 16, 22.5, 22.5);
}

void plainPose(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
}

void midBossPose(BossManager& b, const PhaseDef&) {
    b.spriteMode = 6;
}

void randomDirection(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
}

void plainPoseRandomDirection(BossManager& b, const PhaseDef& p) {
    plainPose(b, p);
    randomDirection(b, p);
}

// `last` is included: 3 clears work[1] to work[3], and 0 clears nothing beyond the new direction.
// It must be a valid index of work.
void randomDirectionCountersCleared(BossManager& b, int last) {
    b.work[0] = randomInt(360);
    for (int i = 1; i <= last; ++i) b.work[i] = 0.0;
}

void plainPoseCounterCleared(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = 0;
}

void freezeBonus(BossManager& b, const PhaseDef&) {
    b.bonusFrozen = true;
}

void shortCharge(BossManager& b) {
    soundManager.playSe<"CONS">();
    b.chargeShort = true;
}

void warpFlash(double x, double y, double frames) {
    effectManager.addEffect(pictureManager.handle<"WHITE">(), 3, 0, x, y, "WARPBOSS", frames);
}

void warpTo(BossManager& b, double x, double y) {
    soundManager.playSe<"LVUN">();
    // Has to come before the position changes, since it reads where the boss still stands.
    warpFlash(b.x, b.y);
    b.x = x;
    b.y = y;
    warpFlash(x, y);
}

}  // namespace stage
