#pragma once
// What every story stage shares: the timeline helpers of the stage scripts (hold, waves, waits, talks), the
// stage start and the end of a play (clear bonus, saves, replay close, hand-over to the front end) and the
// bullet defaults by shape; the boss battles run on the phase runner (stages/common/phase_runner.h), their
// tables written as rows (stages/common/phase_rows.h). Stage files call these; they keep no state of their
// own (everything lives in the core's records).

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/phase_rows.h"
#include "stages/common/phase_runner.h"

struct Effect;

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
// The same wave, after which the timeline jumps `jump` frames on (the frames in between never run).
template <class Spawn>
void waveThenJump(int lastCount, int clearWork, int jump, Spawn&& spawn);

// Holds while small enemies live; true (and hold off) once the field is empty.
bool waitForEmptyField();
// The same wait; once the field is empty, work[0 .. clearWork - 1] go back to 0.
void waitThenClearWork(int clearWork);
// Holds until the boss record reports its last phase beaten; true once it has.
bool waitForBossDefeat();

// The talk that the boss entry started: one talk frame; the timeline holds while it runs.
void continueTalk();
// Starts the talk of the current stage frame (the normal dialogue box); runScript plays it.
void startTalk();
// A talk started on every frame (the talk after the fight): talking set, portraits, one talk frame.
void runTalk();

// ---------------------------------------------------------------------------------------------------------
// Stage start and the stage's set pieces.

// Halts the last play's music and opens the themes of the stage's row (stages/common/themes.h) into their
// channels, starting none: the stage theme into 0, the boss theme into 1 (the boss's talk starts it), its
// second layer into 2 where it has one.
void loadStageMusic(const MusicTraits& music);
// Halts the last play's music, opens the themes, starts the stage theme looped from its loop point, unlocks
// its music-room entry, fades in from black and zeroes work[0].
void stageStart(const MusicTraits& music);
// The item line and the stage theme's music title plate.
void stageBanners(const MusicTraits& music);
// Every live bullet becomes an item, lasers are cancelled.
void clearBulletsToItems();
// Cancel the field, spawn the boss record (present at once for the boss, later for a mid-boss by the
// script), and start the talk when the kind is "BOSS".
void spawnMidBoss(int phases, int spells, std::string_view image, const char* name);
void spawnBossWithTalk(int phases, int spells, std::string_view image, const char* name);
// The boss (present at once) and its talk over whatever is on the field: nothing is cancelled.
void bossArrivesWithTalk(int phases, int spells, std::string_view image, const char* name);
// The boss and the clear of the story stages from area 3 on, frames 3000 to 3400: the boss with its talk, the
// talk frame, the wait for the defeat, the talk after it, the clear bonus and the end of the play. Other
// frames: nothing.
void bossAndClear(int frame, int phases, int spells, std::string_view image, const char* name);
// (lives x 10000000 - 10000000) + bombs x 1000000 in 32-bit arithmetic, added to the score, and the banner.
std::int32_t clearBonus(std::int32_t lives, std::int32_t bombs);
void payClearBonus();
// The end of the play: 121 frames of fade; at count 120 the saves (not in playback), the replay close and the
// front end (replay-save question after a recorded play, replay list after a playback). The music channels
// of the mask (bit n: channel n) are halted on the first frame, before the fade starts.
void endOfPlay(unsigned haltedFirst = 0);
// The end of the play on its own, as endOfPlay does it at count 120 (and the final areas after their staff
// roll): the saves (not in playback), the replay close, the music halted at full volume, and the front end.
void handOver();
// The save steps of the clear on their own (tests and stage types that end differently).
void saveClearRecords();

// ---------------------------------------------------------------------------------------------------------
// Drops (every item with the drop motion: it rises, then falls).

// One item of the kind at (x, y), with the picture of its key.
void dropItem(int x, int y, int kind, std::string_view imageKey);
// `count` score items `radius` pixels around (x, y), item k (from 0) at firstDegrees + k x stepDegrees, at
// truncated positions.
void scoreItemRing(double x, double y, double radius, int count, double firstDegrees, double stepDegrees);
// `count` score items at (x + r2, y + r1), r1 and r2 drawn from 0..range in that order for each item.
void scatterScoreItems(int count, int range, int x, int y);
// What a shot-down enemy leaves: n score items scattered over 31 x 31 pixels around it (the y offset drawn
// first for each), the connect item at it, or two connect items 64 pixels to its left and right (the left
// one first). Positions are truncated.
void dropScoreItems(const Zako& z, int n);
void dropConnectItem(const Zako& z);
void dropConnectPair(const Zako& z);

// ---------------------------------------------------------------------------------------------------------
// Bullets.
//
// One written form for new code: a spawn starts from shot, fan or ring below (picture by key, colour and
// place), sets the fields its pattern changes one by one, and goes to shotManager.addBullet (addBulletFan,
// addBulletRing). Most spawns are written so already: the three values every spawn names come first, and each
// change a pattern makes reads as one assignment. bulletOf (fanOf, ringOf) is for a bullet that takes its
// image's radii and spin. A stage type's own builder is named by what sets it apart (bossShot, enemyFan,
// shapedRing, noFadeShot, ...): no stage type names a builder of its own shot, fan, ring or bullet.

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
// A bullet (fan, ring of `count` bullets `angleStep` degrees apart) with only its picture, colour and place
// set and scale 0; everything else keeps the record's defaults (white, opaque, cancellable, not spinning,
// grazeable, removed off the field, no turn, speed limit or acceleration, kind "NORMAL").
BulletParams shot(const char* imageKey, int colour, double x, double y);
BulletFanParams fan(const char* imageKey, int colour, double x, double y, int count, int angleStep);
BulletRingParams ring(const char* imageKey, int colour, double x, double y, int count, int angleStep);
// The "NORMAL" movement that every stage type's bullet behaviour carries out.
inline void moveNormal(Bullet& b) {
    b.moveNormal();
}

// A bullet (fan, ring) whose sprite spins, 150 degrees a frame.
template <class P>
P spinning(P p) {
    p.spinSprite = true;
    p.spinSpeed = 150;
    return p;
}

// A package's registration: its part of the stage type's descriptor, and its scripted objects in the effects'
// key table (registering a key twice keeps the first).
void registerPackage(int stageType, const StagePackage& package);

// Runs a record by its kind: the entry of a kind table with exactly its kind string (none: nothing). The
// pools do this once, at the add; a stage type's per-record role does it for a record handed to it.
template <class Record>
void runKind(std::span<const KindRow<Record>> table, Record& r) {
    if (void (*run)(Record&) = findKind(table, r.kind)) run(r);
}

// An enemy kind whose behaviour first gives a new enemy (not yet started) its hit points and its body and
// shot radii.
template <void (*Program)(Zako&), int Hp, double Body, double Shot>
void withHitPoints(Zako& z) {
    if (!z.started) z.setHpAndRadii(Hp, Body, Shot);
    Program(z);
}

// How a wave enemy looks: its picture's key, its draw mode and its break effect.
struct EnemyLook {
    const char* image;
    int drawMode;
    int breakEffect;
};

// An enemy's entry ends: it stops moving and its main step (state 3) starts from frame 0; the second form
// also turns it to face front.
void endEntry(Zako& z);
void endEntryFacingFront(Zako& z);

// ---------------------------------------------------------------------------------------------------------
// Small steps every stage type takes.

// Sounds and pictures, one spelling each in stage code:
//  - a sound whose key is written at the call: soundManager.playSe<"KEY">() (the lookup is cached); a key
//    chosen at run time: soundManager.playSe(key);
//  - a picture whose key is written at the call: pictureManager.handle<"KEY">(); a key chosen at run time:
//    pictureManager.getHandle(key); picture<"KEY"> below only where a table needs a function pointer.
template <FixedName Key>
int picture() {
    return pictureManager.handle<Key>();
}

// The lap, one spelling in stage code: lap2() asks whether the play is in its second lap, perLap(lap1Value,
// lap2Value) takes a value by lap and perLapRef(lap1Rules, lap2Rules) a struct of a lap's rules (all three at
// the end of this file; a stage type's namespace has them unqualified through package_functions.inc). A
// program that asks often takes `const bool two = lap2();` once and writes perLap(two, a, b). New code never
// reads stageManager.lap2 itself.

// The angle from a point to the player, one name per unit: aimDegrees in degrees (the unit of a bullet's
// angle), aimRadians in radians straight from atan2 (no detour through degrees). The second form of each
// takes a record (anything with x and y: an enemy, a bullet, the boss: the angle from the boss is
// aimDegrees(bossManager)).
double aimDegrees(double x, double y);
template <class At>
double aimDegrees(const At& at) {
    return aimDegrees(at.x, at.y);
}
double aimRadians(double x, double y);
template <class At>
double aimRadians(const At& at) {
    return aimRadians(at.x, at.y);
}
// The same angle as some kinds store it, taken to degrees and back (x kRadToDeg, then x kDegToRad): not
// always the same double as aimRadians, so the two stay apart.
template <class At>
double aimRadiansThroughDegrees(const At& at) {
    return aimDegrees(at.x, at.y) * kDegToRad;
}

// The squared distance between two points, and from a point to the player.
inline double squaredDistance(double x, double y, double px, double py) {
    return (x - px) * (x - px) + (y - py) * (y - py);
}
double squaredDistanceToPlayer(double x, double y);

// Sine and cosine of degrees in single precision: the degrees rounded to float, times the float factor, the
// float result widened.
inline double sinDegSingle(double degrees) {
    return static_cast<double>(std::sin(static_cast<float>(degrees) * kDegToRadF));
}
inline double cosDegSingle(double degrees) {
    return static_cast<double>(std::cos(static_cast<float>(degrees) * kDegToRadF));
}

// A work value kept as an on/off flag, turned over: 1 when it was 0, else 0.
inline double flipped(double flag) {
    return flag == 0.0 ? 1.0 : 0.0;
}
// A stage work value of the timeline (stageManager.work[i]), and the same cut to int by a plain cast.
double& work(int i);
int workInt(int i);

// The play stands still (paused, or stopped at its end).
bool halted();
// A spell card is being fought.
bool inCard();
// An input row is held this frame (as replays feed it).
bool held(int row);
// The player can be caught: neither dying, hit, bombing nor invincible.
bool playerExposed();
// The player is caught: "MISS" and the hit.
void hitPlayer();

// An afterimage of the boss's card (work: 0 fade, 1 growth): drawn additive at its place with the alpha
// `alpha` less the fade and the scale 1 plus the growth; while the play runs it ages a frame, fades by `fade`
// and grows by `growth`; gone at age 15 or once no card is fought. The second form is the object a key names.
void fadingAfterimage(Effect& e, double alpha, double fade, double growth);
template <double Alpha, double Fade, double Growth>
void fadingAfterimage(Effect& e) {
    fadingAfterimage(e, Alpha, Fade, Growth);
}

}  // namespace stage

#include <type_traits>

#include "core/stage.h"

namespace stage {
// Whether the play is in its second lap, which most patterns ask.
inline bool lap2() {
    return stageManager.lap2;
}

// A value by lap: the first lap's, or the second lap's when `second`. Both values are computed, so they are
// plain values (no draw, no pool add).
template <class Lap1, class Lap2>
constexpr std::common_type_t<Lap1, Lap2> perLap(bool second, Lap1 lap1Value, Lap2 lap2Value) {
    return second ? lap2Value : lap1Value;
}
// The same for the lap being played.
template <class Lap1, class Lap2>
std::common_type_t<Lap1, Lap2> perLap(Lap1 lap1Value, Lap2 lap2Value) {
    return perLap(lap2(), lap1Value, lap2Value);
}
// A lap's rules kept by reference (a struct of a pattern's values for each lap, defined once): no copy.
template <class Rules>
requires std::is_class_v<Rules>
constexpr const Rules& perLapRef(bool second, const Rules& lap1Rules, const Rules& lap2Rules) {
    return second ? lap2Rules : lap1Rules;
}
template <class Rules>
requires std::is_class_v<Rules>
const Rules& perLapRef(const Rules& lap1Rules, const Rules& lap2Rules) {
    return perLapRef(lap2(), lap1Rules, lap2Rules);
}
}  // namespace stage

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

template <class Spawn>
void stage::waveThenJump(int lastCount, int clearWork, int jump, Spawn&& spawn) {
    wave(lastCount, clearWork, spawn);
    if (!stageManager.hold) stageManager.stageFrame += jump - 1;
}
