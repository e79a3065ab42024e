#pragma once
// The one boss of the game: its phases, spell cards, bonuses, capture records and movement.
#include <cstdint>
#include <string>

// Scores are unsigned 64-bit; a real factor goes through a double and back by truncation toward zero.
// A result in (-1, 0) gives 0; -1 or less, NaN, or 2^64 and above give 2^64 - 1.
std::uint64_t scaleScore(std::uint64_t value, double factor);
std::uint64_t doubleToScore(double value);
// Subtraction of a bonus that never wraps below 0.
inline std::uint64_t subtractFloor0(std::uint64_t value, std::uint64_t amount) {
    return amount >= value ? 0 : value - amount;
}

class BossManager {
  public:
    double x = 0.0, y = 0.0;
    int image = 0;
    int phasesLeft = 0;  // counts down; 99 (and 100 for the extra boss) the practice-only cards
    int spellsLeft = 0;
    int hp = 0, maxHp = 0;
    int secondsLeft = 0;
    int phaseTimerFrames = 0;
    double frameInSecond = 60.0;
    int phaseStep = 0;
    int phaseFrame = 0;
    int spriteMode = 0;
    std::string kind;  // "MIDDLE" ("MIDDLE1", "MIDDLE2" in stage type 5) or "BOSS"
    const char* displayName = " ";
    double magicCircleAngle = 0.0, magicCircleScale = 0.0;
    int magicCirclePulse = 0;
    double lifeCircleAngle = 0.0, lifeCircleScale = 0.0;
    double work[8] = {};
    double moveTargetX = 0.0, moveTargetY = 0.0, moveStartX = 0.0, moveStartY = 0.0;
    double moveProgress = 0.0, moveSpeed = 0.0, moveAngle = 0.0;
    double bodyRadius = 0.0;
    double shotRadius = 0.0;
    bool present = false;
    bool defeated = false;
    bool isSpell = false;
    bool phaseDeclared = false;
    bool moving = false;
    bool invulnerable = false;
    bool magicCircleGrown = false;
    bool leaving = false;
    bool cancelBullets = false;
    bool bossMusicStarted = false;
    int spriteFrame = 0, animStep = 0, bobFrame = 0, rightFrames = 0, leftFrames = 0, poseFrames = 0;
    double lifeBarX1 = 0.0, lifeBarX2 = 0.0, lifeBarY = 0.0, lifeBarLength1 = 0.0, lifeBarLength2 = 0.0;
    int lifeBarMode = 0;
    int lifeBarColour1 = 0, lifeBarColour2 = 0;
    std::uint64_t spellBonus = 0;
    int bonusDecayFrames = 0;
    int spellAttempts = 0, spellCaptures = 0;
    int spellSeconds = 0, spellFrames = 0, spellTimerFrames = 0;
    int defeatSeconds = 0;
    int defeatFrames = 0;
    bool bonusFailed = false;
    const char* spellName = "";
    bool bonusFrozen = false;
    std::uint64_t connectBonus = 0;
    bool connectBonusIncluded = false;
    int missLatch = 0, summonLatch = 0;
    int auraFrame = 0;
    int cutInImage[3] = {};  // pictures the phase scripts load (cut-in portraits); released by spawn
    bool intangible = false;
    // Not drawn and not touchable (warps); cleared by spawn and resetPhase.
    bool hidden = false;
    int backgroundImage[7] = {};
    double backgroundWork[2] = {};
    bool backgroundLoaded = false;
    int backgroundCounter = 0;
    bool chargeLong = false, chargeShort = false;
    bool attackCuePlayed = false;
    int chargeFrame = 0;
    std::uint64_t challengeScore = 0;
    double multiplier = 2.0;

    void spawn(int phases, int spells, int image, const std::string& kind, const char* displayName);
    // The idle record a play starts with: spawn's, and also what spawn hands from one battle to the next but
    // a play never inherits from the play before (the bar layout, the card name, the sprite's animation
    // counters).
    void resetForPlay();
    void declarePhase(bool isSpell, int hp, int seconds, double bodyRadius, double shotRadius,
                      int lifeBarMode, std::uint64_t bonus);
    void setSpellName(const char* name) { spellName = name; }
    void setLifeBar(double x1, double x2, double y, double length1, double length2, int colour2);
    void setDisplayName(const char* name);
    void resetPhase();
    void endSpellCard(bool lastPhase, int captureIndex, bool breakEffect);
    // The capture of the card at its end, whichever way it ends: unless its bonus failed, "SPELLGET", the
    // bonus added to the score and the capture counted at captureIndex; then the defeat time, a phase and a
    // card down. The caller clears the field and shows the capture plate.
    void captureCard(int captureIndex);
    // The boss's field cancel: every bullet and laser cleared into items (the cancel flag held around the
    // clear).
    void cancelField();
    // The time the card took, from its start time (defeatSeconds, the clock at its declaration): whole
    // seconds into defeatSeconds, hundredths of a second scaled to sixtieths into defeatFrames. Cards that
    // end without endSpellCard record it themselves.
    void recordDefeatTime();
    void penalizeSpellBonus();
    void addConnectBonusToScore();
    void applyChallengeMultiplier();
    // The intro's record step of card k: reads attempts (2k) and captures (2k + 1) of the card file and,
    // unless a replay is played back, writes attempts + 1 back.
    void countSpellAttempt(int card);
    // A capture of the current card: unless a replay is played back, captures + 1 (stopping at the counter's
    // largest value, whatever a save file held) written at captureIndex of the card file.
    void countCapture(int captureIndex);
    // "SAVEDATA\SpellsSP.svd" in spell practice, else "SAVEDATA\Spells.svd".
    static const char* spellFile();

    // Movement (one call per frame while a move runs).
    void moveTo(double x, double y, int frames);
    void moveAtAngle(double speed, double angle, int frames);
    void wander(double speed, int frames);
    void wanderTowardPlayer(double speed, int frames);
    void moveToThenPulse(double x, double y, int frames);

    // The extra boss's large form: a wider body box against shots and the player.
    bool hasLargeForm() const;

    // Drawing (core/bossdraw.cpp): the sprite by its mode, the life bar, the spell timer, the position
    // marker, the charge glow and the aura emitter. Their counters stand still while the game is paused or
    // stopped.
    void drawSprite();
    void drawLifeBar();
    void drawSpellTimer();
    void drawMarker();
    void drawCharge();
    void emitAura();

    int getX() const;
    int getY() const;
    void setX(double v) { x = v; }
    void setY(double v) { y = v; }
    int getPhasesLeft() const { return phasesLeft; }
    int getHp() const { return hp; }
    bool isSpellCard() const { return isSpell; }
    std::uint64_t getChallengeScore() const { return challengeScore; }
    std::uint64_t getConnectBonus() const { return connectBonus; }
    bool isConnectBonusIncluded() const { return connectBonusIncluded; }
    bool isDefeated() const { return defeated; }
    bool isPresent() const { return present; }
    bool isMoving() const { return moving; }
    void stopMoving() { moving = false; }
    double getWork(int i) const { return i >= 0 && i < 8 ? work[i] : -1.0; }
    void setWork(int i, double v) {
        if (i >= 0 && i < 8) work[i] = v;
    }
    int getSpellAttempts() const { return spellAttempts; }
    int getSpellCaptures() const { return spellCaptures; }
    std::uint64_t getSpellBonus() const { return spellBonus; }
    bool isBonusFailed() const { return bonusFailed; }
    const char* getSpellName() const { return spellName; }
    int getSpellSeconds() const { return spellSeconds; }
    int getSpellFrames() const { return spellFrames; }
    int getDefeatSeconds() const { return defeatSeconds; }
    int getDefeatFrames() const { return defeatFrames; }
    void clearSpellResult();
    void setImage(int v) { image = v; }
    void setInvulnerable(bool v) { invulnerable = v; }
    void setMusicStarted(bool v) { bossMusicStarted = v; }
    void setSpriteMode(int v) { spriteMode = v; }

  private:
    void wanderAt(double speed, int frames, int row);
};

extern BossManager bossManager;
