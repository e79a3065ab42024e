/*
 * Keeps the state of the current boss and turns the end of a spell card into score, saved counters
 * and a cleared field. spawn sets up a boss, declarePhase loads one phase's hit points, time and
 * bonus, and resetPhase empties them for the next declaration. While a card runs,
 * penalizeSpellBonus cuts its bonus; endSpellCard then settles it through captureCard and either
 * prepares the next phase or marks the boss defeated. countSpellAttempt has to run before a
 * capture is counted, because countCapture increments the value it loaded.
 */
#include "core/boss.h"

#include <cmath>

#include "core/gameplaydeps.h"
#include "core/player.h"

BossManager bossManager;

std::uint64_t scaleScore(std::uint64_t value, double factor) {
    return doubleToScore(static_cast<double>(value) * factor);
}

// The range is tested before the cast because converting an out-of-range double to an integer is
// undefined. 2.75 becomes 2 and -0.5 becomes 0, while NaN, -1 and below, or 2^64 and above give
// UINT64_MAX.
std::uint64_t doubleToScore(double v) {
    if (std::isnan(v) || v <= -1.0 || v >= 18446744073709551616.0) return UINT64_MAX;
    if (v < 1.0) return 0;
    return static_cast<std::uint64_t>(v);
}

bool BossManager::hasLargeForm() const {
    // The test for a positive handle keeps a boss with image 0, as resetForPlay spawns, from
    // matching a picture whose handle is 0.
    const int large = pictureManager.handle<"VEXLEY2">();
    return large > 0 && image == large;
}

int BossManager::getX() const {
    return toScreen(x);
}
int BossManager::getY() const {
    return toScreen(y);
}

void BossManager::spawn(int phases, int spells, int img, const std::string& k, const char* name) {
    x = 224.0;
    y = -100.0;
    phasesLeft = phases;
    spellsLeft = spells;
    image = img;
    kind = k;
    displayName = name;
    // Must follow the assignment of image, which hasLargeForm compares.
    spriteMode = hasLargeForm() ? 10 : 0;
    frameInSecond = 60.0;
    connectBonus = 0;
    challengeScore = static_cast<std::uint64_t>(statusManager.challengeTotal);
    multiplier = 2.0;
    hp = maxHp = secondsLeft = phaseTimerFrames = phaseStep = phaseFrame = 0;
    present = defeated = isSpell = phaseDeclared = moving = invulnerable = magicCircleGrown = false;
    leaving = cancelBullets = bossMusicStarted = bonusFailed = bonusFrozen = connectBonusIncluded = false;
    intangible = hidden = backgroundLoaded = chargeLong = chargeShort = attackCuePlayed = false;
    for (double& w : work) w = 0.0;
    moveProgress = moveSpeed = moveAngle = 0.0;
    bodyRadius = shotRadius = 0.0;
    magicCircleAngle = magicCircleScale = 0.0;
    magicCirclePulse = 0;
    lifeCircleAngle = lifeCircleScale = 0.0;
    spellBonus = 0;
    bonusDecayFrames = spellAttempts = spellCaptures = 0;
    spellSeconds = spellFrames = spellTimerFrames = defeatSeconds = defeatFrames = 0;
    missLatch = summonLatch = 0;
    auraFrame = 0;
    chargeFrame = 0;
    backgroundWork[0] = backgroundWork[1] = 0.0;
    backgroundCounter = 0;
    bobFrame = 0;
    // Handles are zeroed once released, so a later spawn does not release the same picture again.
    for (int& h : cutInImage) {
        ReleaseImageHandle(h);
        h = 0;
    }
    for (int& h : backgroundImage) {
        ReleaseImageHandle(h);
        h = 0;
    }
}

// Spawns a blank boss, then clears what spawn leaves alone: the life bar, the spell name, the
// animation counters and the movement end points.
void BossManager::resetForPlay() {
    spawn(0, 0, 0, " ", " ");
    // The frame a boss enters, before its first declaration, draws the bar and the animation cell it holds.
    setLifeBar(0.0, 0.0, 0.0, 0.0, 0.0, 0);
    lifeBarMode = 0;
    spellName = "";
    spriteFrame = animStep = rightFrames = leftFrames = poseFrames = 0;
    moveTargetX = moveTargetY = moveStartX = moveStartY = 0.0;
}

void BossManager::declarePhase(bool spell, int hitPoints, int seconds, double body, double shot, int barMode,
                               std::uint64_t bonus) {
    hp = maxHp = hitPoints;
    secondsLeft = seconds;
    bodyRadius = body;
    shotRadius = shot;
    isSpell = spell;
    phaseDeclared = true;
    lifeBarMode = barMode;
    // A card's bonus has the connect bonus folded in, so 100000 with a connect bonus of 5000
    // starts at 105000. penalizeSpellBonus can take that share off again before it fails the card.
    spellBonus = spell ? bonus + connectBonus : bonus;
    if (connectBonus != 0) connectBonusIncluded = true;
}

void BossManager::setLifeBar(double x1, double x2, double yPos, double length1, double length2, int colour2) {
    lifeBarX1 = x1;
    lifeBarX2 = x2;
    lifeBarY = yPos;
    lifeBarLength1 = length1;
    lifeBarLength2 = length2;
    lifeBarColour1 = 0;
    lifeBarColour2 = colour2;
}

// A new name also drops the background pictures. The flag and the handles are cleared together, so
// backgroundLoaded never stands for pictures already released here.
void BossManager::setDisplayName(const char* name) {
    displayName = name;
    backgroundWork[0] = backgroundWork[1] = 0.0;
    backgroundLoaded = false;
    for (int& h : backgroundImage) {
        ReleaseImageHandle(h);
        h = 0;
    }
}

// Leaves the boss itself in place: position, image, remaining phases and connect bonus.
// bonusFailed, spellBonus and the defeat time also survive; clearSpellResult clears those.
void BossManager::resetPhase() {
    isSpell = phaseDeclared = moving = invulnerable = cancelBullets = false;
    hp = maxHp = secondsLeft = phaseTimerFrames = phaseStep = phaseFrame = 0;
    frameInSecond = 60.0;
    spriteMode = hasLargeForm() ? 10 : 0;
    chargeLong = chargeShort = false;
    chargeFrame = 0;
    attackCuePlayed = bonusFrozen = intangible = hidden = false;
    lifeCircleAngle = lifeCircleScale = 0.0;
    moveSpeed = moveAngle = 0.0;
    bodyRadius = shotRadius = 0.0;
    for (double& w : work) w = 0.0;
    spellAttempts = spellCaptures = 0;
    bonusDecayFrames = 0;
    backgroundWork[0] = backgroundWork[1] = 0.0;
}

// Practice counts attempts and captures in its own file, apart from those of normal play.
const char* BossManager::spellFile() {
    return statusManager.practice ? "SAVEDATA\\SpellsSP.svd" : "SAVEDATA\\Spells.svd";
}

void BossManager::countSpellAttempt(int card) {
    const char* file = spellFile();
    // Each card owns two neighbouring slots: card 7 has its attempts in 14 and its captures in 15.
    // spellAttempts keeps the count from before this attempt; only the file receives the raised
    // one. Replays read the counters but do not change them.
    spellAttempts = saveDataManager.readCounter(file, 2 * card);
    spellCaptures = saveDataManager.readCounter(file, 2 * card + 1);
    if (!statusManager.replaying) saveDataManager.writeInt(file, 2 * card, savefile::countUp(spellAttempts));
}

// captureIndex is the slot itself, 2 * card + 1, not the card number. resetPhase zeroes
// spellCaptures, so a capture has to be counted before it runs.
void BossManager::countCapture(int captureIndex) {
    if (statusManager.replaying) return;
    spellCaptures = savefile::countUp(spellCaptures);
    saveDataManager.writeInt(spellFile(), captureIndex, spellCaptures);
}

void BossManager::endSpellCard(bool lastPhase, int captureIndex, bool breakEffect) {
    // In practice every card closes the fight, whatever lastPhase says.
    const bool closing = statusManager.practice || lastPhase;
    playSound(closing || breakEffect ? "BFBREAK" : "BBREAK");
    // A card ended after its time ran out counts as timed out: a late end must not capture it.
    if (secondsLeft <= 0) {
        playSound<"FAILED">();
        bonusFailed = true;
    }
    // Comes after the timeout test, which decides whether the bonus is paid, and before
    // resetPhase, which would wipe the capture count.
    captureCard(captureIndex);
    cancelField();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SPELLGET", 0.0);
    if (!closing) {
        if (breakEffect)
            effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, x, y, "BOSSBREAKB", 0.0);
        resetPhase();
    } else {
        effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, x, y, "BOSSBREAKB", 0.0);
        present = false;
        defeated = true;
        isSpell = false;
    }
    const StageTraits& traits = currentTraits();
    if (traits.isStory()) {
        // Story play pays the connect bonus at 1.25 times its value, so 1000 adds 1250, even when
        // the card itself was failed.
        if (connectBonus != 0) {
            statusManager.score = doubleToScore(static_cast<double>(statusManager.score) +
                                                static_cast<double>(connectBonus) * 1.25);
        }
    } else if (traits.isChallenge()) {
        // The set's multiplier is applied once and then put back to 2.0 for the next set.
        challengeScore = scaleScore(challengeScore, multiplier);
        statusManager.setsLeft -= 1;
        multiplier = 2.0;
    }
}

void BossManager::captureCard(int captureIndex) {
    if (!bonusFailed) {
        playSound<"SPELLGET">();
        statusManager.score += spellBonus;
        countCapture(captureIndex);
    }
    // The time is taken and the remaining counts drop whether or not the card was captured.
    recordDefeatTime();
    phasesLeft -= 1;
    spellsLeft -= 1;
}

void BossManager::cancelField() {
    // The flag is up only while clear() runs.
    cancelBullets = true;
    shotManager.clear();
    cancelBullets = false;
}

// On entry defeatSeconds must hold the clock reading from the start, in milliseconds; on exit it
// holds whole seconds. A second call without a new start reading would measure from the wrong
// value.
void BossManager::recordDefeatTime() {
    const int t = ReadMillisecondClock();
    // The clock is 31 bits wide; the difference is taken modulo 2^31 so a wrap gives the true duration.
    const int elapsed =
        static_cast<int>((static_cast<unsigned>(t) - static_cast<unsigned>(defeatSeconds)) & 0x7FFFFFFFu);
    defeatSeconds = elapsed / 1000;
    // Turns the rest of the second into sixtieths: 12345 ms leaves 0.345 s, which is 20.7 and is
    // stored as 20.
    defeatFrames = static_cast<int>((elapsed / 1000.0 - defeatSeconds) * 100 * 0.6);
}

// The first offence costs only the connect bonus, if it was included; a later one fails the card
// and zeroes its bonus. Bombs and summons count only in story play.
void BossManager::penalizeSpellBonus() {
    const bool story = currentTraits().isStory();
    auto penalize = [this](bool condition, int& latch) {
        if (!condition) {
            latch = 0;
            return;
        }
        // The latch makes one long miss or bomb count once, however many frames it lasts. It opens
        // again when the condition ends.
        if (latch != 0) return;
        if (connectBonusIncluded) {
            spellBonus = subtractFloor0(spellBonus, connectBonus);
            connectBonusIncluded = false;
            latch = 1;
        } else {
            bonusFailed = true;
            spellBonus = 0;
        }
    };
    penalize(playerManager.dying || (story && playerManager.bombing), missLatch);
    if (story) penalize(playerManager.summonState == 2, summonLatch);
}

// Makes the same payment as the story branch of endSpellCard. connectBonus is not cleared, so each
// call pays again.
void BossManager::addConnectBonusToScore() {
    if (connectBonus == 0) return;
    statusManager.score =
        doubleToScore(static_cast<double>(statusManager.score) + static_cast<double>(connectBonus) * 1.25);
}

// Scales like the end of a challenge card, but without using up a set.
void BossManager::applyChallengeMultiplier() {
    challengeScore = scaleScore(challengeScore, multiplier);
    multiplier = 2.0;
}

// Zeroes defeatSeconds too, so a start reading for recordDefeatTime has to be stored after this
// call.
void BossManager::clearSpellResult() {
    isSpell = bonusFailed = false;
    spellSeconds = spellFrames = spellTimerFrames = defeatSeconds = defeatFrames = 0;
    spellBonus = 0;
    bonusDecayFrames = 0;
}
