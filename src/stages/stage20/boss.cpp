// Glacette's phase table of both laps and the practice-only card, played by the phase runner with the boss
// challenge's ends, and the pieces her programs, blocks and bullets share. Random draws stay one per
// statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/challenge.h"
#include "stages/stage20/boss_programs.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {

using stage::PhaseStep;

// A card's first attack frame (its counter 1) makes the boss touchable again, after the cue.
template <PhaseStep Program>
void cardFrame(BossManager& b, const PhaseDef& p) {
    // The test has to stand before Program: each program adds 1 to phaseFrame as it ends, so
    // afterwards the counter would already read 2 and the boss would stay untouchable.
    if (b.phaseFrame == 1) b.invulnerable = false;
    // Program is a template argument, so each card gets a function of its own with the plain
    // PhaseStep signature, and its row can hold the address without any extra state.
    Program(b, p);
}

constexpr stage::CutIn kPortrait{.key = "GLACETTEPIC"};

// The non-spells stay touchable through their entry: nothing makes the boss untouchable there.
constexpr stage::Row kNonSpell{.bonus = stage::kBonusUnchanged,
                               .bar = stage::kNonSpellBar,
                               .cue = stage::nonSpellCue(0),
                               .end = &stage::endChallengeNonSpell};
// A card: the one-bar layout in every mode, the challenge score as its bonus, the cut-in.
constexpr stage::Row kCard{.bonus = stage::kChallengeBonus,
                           .bar = stage::kCardBarAlways,
                           .cutIn = kPortrait,
                           .cue = stage::cardCue(4),
                           .end = &stage::endChallengeCard};

// The non-spells' entries to (224, 136): set 1's in 180 frames, the others' in 90 (phase 4's beat also sets
// its freezing delay back).
constexpr stage::Counted kFirstNonSpellEntry{
    .frames = 180, .move = {224, 136, 180}, .vulnerableInIntro = true, .beat = &nonSpellBeat};
// The length stands twice, as the entry's frames and as the move's; change both together, or the
// boss no longer arrives as the entry ends. The beat leaves work[5] at 1, which puts the first
// large burst of iceFans on her right-hand side of the screen (+x).
constexpr stage::Counted kNonSpellEntry{
    .frames = 90, .move = {224, 136, 90}, .vulnerableInIntro = true, .beat = &nonSpellBeat};
// Differs from kNonSpellEntry in the beat alone, which leaves work[0] at -100. freezingSpray adds
// 2 a frame and first fires at its frame 62, when work[0] is -100 + 124 = 24, so the first bullets
// get a delay of 150 - 24 = 126. Later shots get shorter delays until work[0] wraps at 150.
constexpr stage::Counted kSprayEntry{
    .frames = 90, .move = {224, 136, 90}, .vulnerableInIntro = true, .beat = &sprayBeat};

// In spell practice the boss comes down the middle while the card waits.
void practiceEntry(BossManager& b, const PhaseDef&) {
    // Outside spell practice this does nothing, and the only movement named for the entry is the
    // Waiting record's own.
    if (statusManager.practice) b.moveTo(224, 240, 120);
}

// Phases 2 and 1 wait 121 frames, untouchable, under a full bar shown undeclared and their timer held (phase
// 1's at 70 of its 190 seconds), then declare and enter to (224, 136) and (224, 176). Lap 2's phase 2 shows
// 1200 points before its card of 1000.
constexpr stage::Waiting kSeaIcicleWait{.frames = 180,
                                        .move = {224, 136, 180},
                                        .staysInvulnerable = true,
                                        .wait = {.frames = 120, .movesAfter = true},
                                        .beat = &practiceEntry};
constexpr stage::Waiting kDeathBrinicleWait{.frames = 180,
                                            .move = {224, 136, 180},
                                            .staysInvulnerable = true,
                                            .wait = {.frames = 120, .hp = 1200, .movesAfter = true},
                                            .beat = &practiceEntry};
constexpr stage::Waiting kFreezeAndPowerShotWait{.frames = 180,
                                                 .move = {224, 176, 180},
                                                 .staysInvulnerable = true,
                                                 .wait = {.frames = 120, .movesAfter = true, .seconds = 70},
                                                 .beat = &practiceEntry};
// Holds the same values as kFreezeAndPowerShotWait. Nothing ties the two together, so a change to
// one lap's wait must be repeated in the other if the laps are to stay alike.
constexpr stage::Waiting kPowerOfIceWait{.frames = 180,
                                         .move = {224, 176, 180},
                                         .staysInvulnerable = true,
                                         .wait = {.frames = 120, .movesAfter = true, .seconds = 70},
                                         .beat = &practiceEntry};

// Card names as the spell-card records list them.
constexpr const char* kHailFall = "雹符「ヘイルフォール」";
// Lap 2's name for phase 7. Both names run the same hail() program, which picks its numbers by
// lap2(), so name and behaviour are tied only through the row's lap2 flag.
constexpr const char* kHailSprinkler = "雹符「ヘイルスプリンクラー」";
constexpr const char* kIceSlave = "氷塊「アイススレイブ」";
constexpr const char* kIceSlaveRevised = "氷塊「アイススレイブ　改」";
constexpr const char* kIceWallCrusher = "氷塊「アイスウォールクラッシャー」";
constexpr const char* kCrushIceCrisis = "氷塊「クラッシュアイスクライシス」";
constexpr const char* kSeaIcicle = "氷符「シーアイシクル」";
constexpr const char* kDeathBrinicle = "凍符「デスブライニクル」";
constexpr const char* kFreezeAndPowerShot = "「フリーズアンドパワーショット」";
constexpr const char* kPowerOfIce = "「パワーオブアイス」";
constexpr const char* kGlitteringAvalanche = "「グリッタリングアヴァランチ」";

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 8, .set = 1, .hp = 700, .seconds = 40, .intro = kFirstNonSpellEntry,
                           .attack = &iceBursts}),
    stage::row(kCard, {.phase = 7, .set = 1, .hp = 800, .seconds = 70, .name = kHailFall, .record = 195,
                       .intro = stage::cardEntryStaysInvulnerable(136), .attack = &cardFrame<&hail>}),
    stage::row(kNonSpell, {.phase = 6, .set = 2, .hp = 600, .seconds = 40, .intro = kNonSpellEntry,
                           .attack = &iceFans}),
    stage::row(kCard, {.phase = 5, .set = 2, .hp = 1000, .seconds = 90, .name = kIceSlave, .record = 196,
                       .intro = stage::cardEntryStaysInvulnerable(96), .attack = &cardFrame<&iceSlave>}),
    stage::row(kNonSpell, {.phase = 4, .set = 3, .hp = 600, .seconds = 50, .intro = kSprayEntry,
                           .attack = &freezingSpray}),
    stage::row(kCard, {.phase = 3, .set = 3, .hp = 800, .seconds = 120, .name = kIceWallCrusher,
                       .record = 197, .intro = stage::cardEntryStaysInvulnerable(96),
                       .attack = &cardFrame<&iceWall>}),
    stage::row(kCard, {.phase = 2, .set = 4, .hp = 1000, .seconds = 150, .name = kSeaIcicle, .record = 198,
                       .intro = kSeaIcicleWait, .attack = &cardFrame<&icicleSwing>}),
    stage::row(kCard, {.phase = 1, .set = 5, .hp = 1800, .seconds = 190, .name = kFreezeAndPowerShot,
                       .record = 199, .intro = kFreezeAndPowerShotWait, .attack = &cardFrame<&iceField>,
                       .end = &stage::endChallengeLastCard}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .set = 1, .hp = 500, .seconds = 40,
                           .intro = kFirstNonSpellEntry, .attack = &iceBursts}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .set = 1, .hp = 800, .seconds = 90, .name = kHailSprinkler,
                       .record = 200, .intro = stage::cardEntryStaysInvulnerable(136),
                       .attack = &cardFrame<&hail>}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .set = 2, .hp = 600, .seconds = 40,
                           .intro = kNonSpellEntry, .attack = &iceFans}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .set = 2, .hp = 1000, .seconds = 90,
                       .name = kIceSlaveRevised, .record = 201,
                       .intro = stage::cardEntryStaysInvulnerable(96), .attack = &cardFrame<&iceSlave>}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .set = 3, .hp = 600, .seconds = 50,
                           .intro = kSprayEntry, .attack = &freezingSpray}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .set = 3, .hp = 800, .seconds = 120, .name = kCrushIceCrisis,
                       .record = 202, .intro = stage::cardEntryStaysInvulnerable(96),
                       .attack = &cardFrame<&iceWall>}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .set = 4, .hp = 1000, .seconds = 150, .name = kDeathBrinicle,
                       .record = 203, .intro = kDeathBrinicleWait, .declared = &twistStart,
                       .attack = &cardFrame<&icicleSwing>}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .set = 5, .hp = 2500, .seconds = 190, .name = kPowerOfIce,
                       .record = 204, .intro = kPowerOfIceWait, .attack = &cardFrame<&iceField>,
                       .end = &stage::endChallengeLastCard}),
    // The practice-only card: no set, so no team change at its end.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1000, .seconds = 120, .name = kGlitteringAvalanche,
                       .record = 205, .intro = stage::cardEntryStaysInvulnerable(96),
                       .attack = &cardFrame<&avalanche>}),
};
// clang-format on

}  // namespace

// The span points at the same constant array that bossBattle plays, so a reader of the table sees
// the very numbers in use. The array has static storage, so the span may be kept.
std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    // The runner gets the whole table, both laps and the practice-only card together. It does not
    // advance phaseFrame during an attack: each program does that itself, and one that forgot to
    // would repeat its first frame.
    stage::runBossBattle(b, kPhases);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

int icePicture(int n) {
    // The picture key is a template argument and so must be a literal at compile time; it cannot
    // be put together from n, hence one case for each picture.
    switch (n) {
        case 1:
            return pictureManager.handle<"ICE1">();
        case 2:
            return pictureManager.handle<"ICE2">();
        case 3:
            return pictureManager.handle<"ICE3">();
        // Catches 4 and also each number outside 1 to 4, so a wrong n still yields a picture
        // handle instead of falling out of the function without a value.
        default:
            return pictureManager.handle<"ICE4">();
    }
}

// Adds two bullets at one point, a glow and a shard. Both take their angle, speed, limit,
// acceleration and fade from the same arguments, which keeps them together in flight; a motion
// value changed for one has to be changed for the other, or the pair drifts apart.
void aimedPair(double x, double y, double angle, const PairMotion& motion, const PairLook& look) {
    BulletParams glow;
    // The look holds functions, not handles, so the picture is looked up at the moment of the shot
    // and a look can be written as a constant such as &picture<"KOUDANB">.
    glow.image = look.glow();
    glow.colour = look.glowColour;
    glow.x = x;
    glow.y = y;
    glow.scale = 0.0;
    glow.angle = angle;
    glow.speed = motion.speed;
    glow.speedLimit = motion.speedLimit;
    glow.acceleration = motion.acceleration;
    glow.fadeFrames = motion.fadeFrames;
    // The glow has the wider hit circle of the two, 3.5 against the shard's 3.0. In both the graze
    // radius is one and a half times the hit radius: 3.5 gives 5.25 and 3.0 gives 4.5.
    glow.hitRadius = 3.5;
    glow.grazeRadius = 5.25;
    glow.additive = true;
    glow.animated = true;
    shotManager.addBullet(glow);
    BulletParams shard;
    shard.image = look.shard();
    shard.colour = look.shardColour;
    shard.x = x;
    shard.y = y;
    shard.scale = 0.0;
    shard.angle = angle;
    shard.speed = motion.speed;
    shard.speedLimit = motion.speedLimit;
    shard.acceleration = motion.acceleration;
    shard.fadeFrames = motion.fadeFrames;
    shard.hitRadius = 3.0;
    shard.grazeRadius = 4.5;
    shard.scaled = true;
    shard.scale = 1.5;
    shotManager.addBullet(shard);
}

void iceCrumb(double x, double y, int half) {
    // The y offset is drawn before the x offset. Swapping the two statements would exchange the
    // offsets of each crumb in a replay. With half = 10 a draw of 13 becomes an offset of -10 + 13
    // = 3.
    const int ry = randomInt(2 * half);
    const int rx = randomInt(2 * half);
    effectManager.addEffect(pictureManager.handle<"ICE1">(), 0, 0, x - half + rx, y - half + ry, "ICEBREAk",
                            5.0);
}

void chargeCue(BossManager& b, int pose) {
    soundManager.playSe<"CONB">();
    b.chargeShort = true;
    b.attackCuePlayed = true;
    // icicleSwing sets the other three parts of this cue by hand and leaves the pose out, because
    // its swing chooses spriteMode each frame.
    b.spriteMode = pose;
}

void iceRing(const BossManager& b) {
    // The last angle is 324, not 360, which would put an eleventh block on top of the first.
    for (int a = 0; a <= 324; a += 36) {
        // Taken in single precision, as the game has it.
        const float r = static_cast<float>(a * kDegToRad);
        // Positions are cut to whole pixels: with the boss at (224, 136), the block at 36 degrees
        // lies at 248.27 and 153.63 and is placed at (248, 153). Because of the cut, even a tiny
        // change in the cosine's precision can move a block by a pixel.
        zakoManager.addZako(KitTruncate(b.x + 30.0 * static_cast<double>(std::cos(r))),
                            KitTruncate(b.y + 30.0 * static_cast<double>(std::sin(r))), 0, 0, 0, 150, 2, 0,
                            "IceEnemy");
    }
}

void drift(double frames) {
    // The move is left to an effect, so the calling program goes on at once. The slots in which
    // iceCrumb passes a position carry 120 and 20 here, and the length goes last.
    effectManager.addEffect(0, 7, 0, 120.0, 20.0, "RANDMOVEFENNOW", frames);
}

void fireballCurtain(const BossManager& b, int spacing) {
    soundManager.playSe<"SHOT">();
    // Runs from -400 up to but not including 400: a spacing of 50 gives 16 fireballs, 40 gives 20.
    // The spacing must be above 0, or the loop would not end.
    for (int k = -400; k < 400; k += spacing) {
        // One draw for each fireball, so the spacing also decides how many random numbers a
        // curtain uses up, and with that every later draw in a replay. The draw makes the row's
        // upper edge uneven.
        const int dy = randomInt(15);
        BulletParams p = iceShot<"FIREB">(6, b.x + k, 36 + dy);
        p.speed = 3.0;
        p.speedLimit = 0.0;
        // Angles grow from +x towards +y, and y grows downwards, so 90 is straight down.
        p.angle = 90.0;
        p.fadeFrames = 5.0;
        p.acceleration = 0.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        p.animated = true;
        shotManager.addBullet(p);
    }
}

}  // namespace stage20
