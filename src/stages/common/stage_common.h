#pragma once
// What every story stage shares: the timeline helpers of the stage scripts (hold, waves, waits, talks), the
// stage start and the end of a play (clear bonus, saves, replay close, hand-over to the front end), the phase
// procedure of a boss battle (declaration, intro, end, mid-boss items and retreat) and the bullet defaults by
// shape. Stage files call these; they keep no state of their own (everything lives in the core's records).

#include <cstdint>
#include <string_view>

#include "core/bullet.h"

namespace stage {

// ---------------------------------------------------------------------------------------------------------
// Timeline. A stage script looks at stageManager.stageFrame, runs that frame's action and ends every call
// with endStep(): the frame advances by one unless an action holds it.

void endStep();

// One frame of a wave that runs while waveCounter goes from 0 to lastCount: holds the timeline, calls
// spawn(count) (the wave's spawn rule), counts, and on the last count ends the wave: hold off, counter 0 and
// work[0 .. clearWork - 1] zeroed, so the timeline advances in this same call.
template <class Spawn>
void wave(int lastCount, int clearWork, Spawn&& spawn);

// Holds while small enemies live; true (and hold off) once the field is empty.
bool waitForEmptyField();
// Holds until the boss record reports its last phase beaten; true once it has.
bool waitForBossDefeat();

// The talk that the boss entry started: one talk frame; the timeline holds while it runs.
void continueTalk();
// A talk started on every frame (the talk after the fight): talking set, portraits, one talk frame.
void runTalk();

// ---------------------------------------------------------------------------------------------------------
// Stage start and the stage's set pieces.

struct StageMusic {
    const char* stageTheme;  // channel 0, started looped
    int loopBackMs;
    const char* bossTheme;  // channel 1, started later by the talk script
    int musicRoomTrack;     // Music.svd index unlocked by playing the stage
};
// Halts the last play's music, opens and starts the themes, unlocks the track, fades in from black and zeroes
// work[0].
void stageStart(const StageMusic& music);
// The item line and the music title plate of the theme (1 to 31).
void stageBanners(double bgmNumber);
// Every live bullet becomes an item, lasers are cancelled.
void clearBulletsToItems();
// Cancel the field, spawn the boss record (present at once for the boss, later for a mid-boss by the
// script), and start the talk when the kind is "BOSS".
void spawnMidBoss(int phases, int spells, std::string_view image, const char* name);
void spawnBossWithTalk(int phases, int spells, std::string_view image, const char* name);
// (lives x 10000000 - 10000000) + bombs x 1000000 in 32-bit arithmetic, added to the score, and the banner.
std::int32_t clearBonus(std::int32_t lives, std::int32_t bombs);
void payClearBonus();
// The end of the play: 121 frames of fade; at count 120 the saves (not in playback), the replay close and the
// front end (replay-save question after a recorded play, replay list after a playback).
void endOfPlay();
// The save steps of the clear on their own (tests and stage types that end differently).
void saveClearRecords();

// ---------------------------------------------------------------------------------------------------------
// Boss phases.

struct LifeBar {
    double x1, x2, y, length1, length2;
    int colour;
};
inline constexpr LifeBar kTwoPartBar{106, 40, 20, 250, 67, 1};
inline constexpr LifeBar kCardBar{40, 40, 20, 0, 317, 1};
inline constexpr LifeBar kMidBar{40, 40, 20, 0, 317, 0};

enum class BarRule : std::uint8_t { None, Always, PracticeOnly };
inline constexpr std::int64_t kBonusUnchanged = -1;

struct PhaseDef {
    bool lap2;
    const char* kind;  // "MIDDLE" or "BOSS"
    int phasesLeft;
    bool spell;
    bool retreat;  // the mid-boss leaving the field
    int hp;
    int seconds;
    std::int64_t bonus;  // kBonusUnchanged: the boss's current spell bonus
    BarRule barRule;
    LifeBar bar;
    int barMode;           // 1 two-part bar, 2 one bar
    const char* cardName;  // spell cards only
    int record;            // card record k (attempts 2k, captures 2k + 1); -1 for non-spells
};

// The row of a phase table for the boss record's lap, kind and phases left, or null.
const PhaseDef* findPhase(const PhaseDef* table, int count, bool lap2, std::string_view kind, int phasesLeft);

// Life bar and declaration of a non-spell (radii 18.5 and 25.0).
void declareNonSpell(const PhaseDef& p);
// Life bar, declaration, name, sound, frame, name plate, cut-in, start time and the attempt record.
void declareSpell(const PhaseDef& p, int cutInImage);
// The same declaration with the cut-in of two pictures ("CUTINDB": the first as its image, the second's
// handle as its real parameter) in place of "CUTIN".
void declareSpellDoubleCutIn(const PhaseDef& p, int image, double secondImage);
// The end test: hit points gone, or time out on the second's last frame.
bool phaseOver();
// A non-spell's end (sound, count, mid-boss items when asked, field cancel, reset, connect bonus).
void endNonSpell(bool dropMidBossItems);
// A card's end (endSpellCard: sound, count, record, field cancel), then 16 score items around the boss (or the mid-boss items).
void endSpell(const PhaseDef& p, bool last, bool midBossItems);
// 20 score items around (209..268, 165..224), y offset drawn before x, then one bomb item.
void dropMidBossItems();
// The mid-boss's retreat phase (declare once, leave after 90 frames, gone at 180).
void midBossRetreat(const PhaseDef& p);
// The same retreat toward (x, y) in `moveFrames` frames once 90 frames have passed, gone at `goneAt`.
void midBossRetreatTo(const PhaseDef& p, double x, double y, int moveFrames, int goneAt);

// ---------------------------------------------------------------------------------------------------------
// Bullets.

// Colour index of an image key's suffix (R O Y G LB B DB PU PI W -> 0..9), -1 without one.
int colourOfKey(std::string_view imageKey);
// Hit and graze radii and sprite spin by the image stem; unknown shapes keep the pool's defaults.
struct ShapeDefaults {
    double hitRadius, grazeRadius;
    bool spin;
    int spinSpeed;
};
bool shapeOfKey(std::string_view imageKey, ShapeDefaults& out);
// A "NORMAL" bullet with the defaults of its image: handle by key, colour by suffix, radii, spin, fade-in 5.
BulletParams bulletOf(std::string_view imageKey);
BulletFanParams fanOf(std::string_view imageKey);
BulletRingParams ringOf(std::string_view imageKey);
// The "NORMAL" movement that every stage type's bullet behaviour carries out.
inline void moveNormal(Bullet& b) { b.moveNormal(); }

// Degrees and radians as the game converts them (single-precision constants widened).
inline constexpr double kRadToDeg = 57.295780181884766;
inline constexpr double kPi = 3.1415927410125732;
inline constexpr double kHalfPi = 1.5707963705062866;

// Angle from (x, y) to the player in degrees.
double aimDegrees(double x, double y);

}  // namespace stage

#include "core/stage.h"

template <class Spawn>
void stage::wave(int lastCount, int clearWork, Spawn&& spawn) {
    stageManager.hold = true;
    spawn(stageManager.waveCounter);
    stageManager.waveCounter += 1;
    if (stageManager.waveCounter > lastCount) {
        stageManager.hold = false;
        stageManager.waveCounter = 0;
        for (int i = 0; i < clearWork && i < 5; ++i) stageManager.work[i] = 0.0;
    }
}
