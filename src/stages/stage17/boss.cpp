// Lotessa Amberlin's phase table of both laps and the practice-only card, played by the phase runner with the
// boss challenge's ends (stages/common/challenge.h), and the attack programs of sets 1 and 2: rice-grain
// ellipses from the magic circles, the flying storehouses and their bowls, and the talisman ring with its
// rice grains. Random draws stay one per statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>
#include <cstdlib>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/challenge.h"
#include "stages/common/stage_common.h"
#include "stages/stage17/boss_programs.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

// The cosine and the sum are done in single precision and only then widened, so the rounding of
// the float result is kept; doing the sum in double could shift a position in its last digits.
// With centre 224 and radius 180, 0 degrees gives 404.
double singleX(double centre, double radius, int degrees) {
    const float a = static_cast<float>(degrees) * kDegToRadF;
    return static_cast<double>(static_cast<float>(centre) + static_cast<float>(radius) * std::cos(a));
}

// The same single-precision steps as singleX, with the sine. As y grows downwards, 90 degrees is
// the lowest point: centre 66 and radius 30 give 96.
double singleY(double centre, double radius, int degrees) {
    const float a = static_cast<float>(degrees) * kDegToRadF;
    return static_cast<double>(static_cast<float>(centre) + static_cast<float>(radius) * std::sin(a));
}

// A null key skips the picture lookup and passes handle 0. The key and param are how an effect can
// be found again, as sendLotus does with the number of a pod.
void effect(const char* imageKey, int layer, double x, double y, const char* key, double param) {
    effectManager.addEffect(imageKey ? pictureManager.getHandle(imageKey) : 0, layer, 0, x, y, key, param);
}

// Starts from stage::shot and replaces just the two radii and the fade; callers set speed, angle
// and kind on the result before adding it.
BulletParams bulletAt(const char* imageKey, int colour, double x, double y, double hit, double graze,
                      double fade) {
    BulletParams p = stage::shot(imageKey, colour, x, y);
    p.hitRadius = hit;
    p.grazeRadius = graze;
    p.fadeFrames = fade;
    return p;
}

// The speed starts at 0, so the angle alone settles which way the grain will go: 90 falls, 270
// rises, 180 and 360 go left and right.
BulletParams riceGrain(const Grain& grain, double x, double y, double angle, double limit) {
    BulletParams p = bulletAt(grain.imageKey, grain.colour, x, y, 2.25, 3.375);
    p.speed = 0;
    p.speedLimit = limit;
    p.angle = angle;
    p.acceleration = 0.0098;
    return p;
}

namespace {

using stage::kBonusUnchanged;
using stage::kChallengeBonus;

// ---------------------------------------------------------------------------------------------------------
// Sets 1 and 2.

// Lap 2's slow aimed ball from the boss every 240 frames.
void aimedBall(const BossManager& b, const char* imageKey, int colour, double speed) {
    // The aim is taken at the moment of firing, from the boss towards where the player is then.
    BulletParams p = bulletAt(imageKey, colour, b.x, b.y, 3.5, 5.25);
    p.speed = speed;
    p.angle = stage::aimDegrees(b);
    shotManager.addBullet(p);
}

// The storehouse of slot k, rising from below the field.
void storehouse(int k) {
    // Slots lie 55 pixels apart: slot 0 at x 32, slot 7 at 417. storehouseCard places its opening
    // effects by the same formula, so the two must change together.
    BulletParams p = bulletAt("OODAMAO", 1, 32 + 55 * k, 528, 15, 22.5, 0);
    p.kind = "KURA";
    p.uncancellable = true;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    // The storehouse starts outside the field at y 528, so it must be exempt from removal off
    // screen.
    p.killOffscreen = false;
    // The slot number travels with the bullet; storehouseAt finds the storehouse by it, so it must
    // stay unchanged for as long as the storehouse lives.
    p.intParam = k;
    p.speed = 3;
    p.angle = 270;
    p.acceleration = -0.05;
    shotManager.addBullet(p);
}

// Scans the live bullets for the storehouse picture together with the slot number. The number
// alone would not do: bowls also use intParam, for m - 2, and could pass for a storehouse of the
// same slot.
bool storehouseAt(int k) {
    const int image = pictureManager.handle<"OODAMAO">();
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        const Bullet& s = shotManager.bullet(i);
        if (s.image == image && s.intParam == k) return true;
    }
    return false;
}

// phi is in degrees on a flat ellipse around the boss, 30 wide and 15 high to each side. Each call
// takes two random draws, first s for the speed and then m for intParam, so the number and order
// of calls matter as well.
void bowl(const BossManager& b, double phi) {
    const int s = randomInt(15);
    const int m = randomInt(4);
    const double a = phi * kDegToRad;
    BulletParams p =
        bulletAt("TYUUDANW", perLap(9, 4), b.x + 30 * std::cos(a), b.y + 15 * std::sin(a), 5, 7.5);
    if (stage::lap2()) p.brightR = 0;
    p.kind = "HATI";
    p.uncancellable = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.killOffscreen = false;
    p.intParam = m - 2;
    // A draw of s = 7 gives -1.7: the bowl starts out against its angle, and the positive
    // acceleration works its speed up towards the limit of 2.
    p.speed = -(1 + s / 10.0);
    p.speedLimit = 2;
    p.angle = 0;
    p.acceleration = 0.0098;
    shotManager.addBullet(p);
}

// The grains the talisman card's three points fire at the ring's centre: their picture, radii, the speed
// step between the ten of a volley and the turn between volleys.
struct TalismanGrains {
    const char* imageKey;
    int colour;
    double hit, graze;
    double speedStep;
    int turn;
};
// The ten speeds of a volley run from 1.5 to 1.5 + 0.15 * 9 = 2.85 here, and up to 3.75 with lap
// 2's step. The turn is matched to the number of volleys in a pass: 12 of 30 degrees here and 24
// of 15 in lap 2 both make a full 360.
constexpr TalismanGrains kTalismanGrainsLap1{
    .imageKey = "KOMEDANO", .colour = 1, .hit = 3, .graze = 4.5, .speedStep = 0.15, .turn = 30};
constexpr TalismanGrains kTalismanGrainsLap2{
    .imageKey = "STARLB", .colour = 4, .hit = 3.5, .graze = 5.25, .speedStep = 0.25, .turn = 15};

// talismanCard reads work[0] as the start angle of its ring and does not aim again when it loops,
// so the rings of later passes keep the direction found here.
void aimAtPlayerStart(BossManager& b, const PhaseDef&) {
    b.work[0] = stage::aimDegrees(b);
}

// ---------------------------------------------------------------------------------------------------------
// The table.

constexpr stage::CutIn kPortrait{.key = "LOTESSAPIC"};
// An attempts index is twice its record: 162 gives 324, 167 gives 334 and 172 gives 344. The rows
// add fixed offsets from 0 to 10, so renumbering them would credit attempts to another card.
constexpr int kFirstRecord = 162;  // the lap-1 cards' attempts at 324, 326, ...; lap 2 from 334; card 99 344

// The non-spells enter to (224, 196), set 1's from off the field.
constexpr stage::Counted kFirstEntry{.frames = 180, .move = {224, 196, 180}, .staysInvulnerable = true};
// Half the frames of the first entry, since the boss is already on the field. The boss stays
// invulnerable after arriving; the rice programs lift that themselves at frame 120.
constexpr stage::Counted kNextEntry{.frames = 90, .move = {224, 196, 90}, .staysInvulnerable = true};

// Shared defaults for the non-spells; each row adds its phase, set, hp, intro and attack, and a
// field named in a row replaces the one given here.
constexpr stage::Row kNonSpell{.seconds = 40,
                               .bonus = kBonusUnchanged,
                               .bar = stage::kNonSpellBar,
                               .cue = stage::nonSpellCue(0),
                               .end = &stage::endChallengeNonSpell};
// A card enters to (224, 196) unless it names its intro.
constexpr stage::Row kCard{.seconds = 70,
                           .bonus = kChallengeBonus,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .intro = stage::cardEntryStaysInvulnerable(196),
                           .end = &stage::endChallengeCard};
// The survival card waits (timer at 80, a provisional full bar) where the boss stands, then declares and
// leaves the field upwards. It is ended by its time alone, by the battle itself.
constexpr stage::Row kSurvival =
    stage::over(kCard, {.hp = 9999,
                        .bar = stage::kCardBarNone,
                        .intro = stage::Waiting{.frames = 180,
                                                .move = {224, -500, 180},
                                                .staysInvulnerable = true,
                                                .wait = {.frames = 120,
                                                         .practiceFrames = 30,
                                                         .movesAfter = true,
                                                         .seconds = 80,
                                                         .provisionalSeconds = 60}},
                        .declared = &stage::cardWithFrozenBonus,
                        .attack = &skyCard,
                        .endTest = stage::EndTest::TimeOnly,
                        .end = &stage::endChallengeSurvival});
constexpr const char* kLastCardName = "「異時同図Amberlin」";
// The last card moves to the middle with a full bar of 750 undeclared, then declares and waits.
constexpr stage::Row kLastCard =
    stage::over(kCard, {.seconds = 150,
                        .bar = stage::kCardBarNone,
                        .name = kLastCardName,
                        .intro = stage::Waiting{.frames = 180,
                                                .move = {224, 240, 300},
                                                .staysInvulnerable = true,
                                                .practiceMoveFrames = 60,
                                                .wait = {.frames = 300, .hp = 750, .practiceFrames = 60}},
                        .start = &shadowCardStart,
                        .cue = stage::cardCue(4),
                        .attack = &shadowCard,
                        .end = &stage::endChallengeLastCard});

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 8, .set = 1, .hp = 800, .intro = kFirstEntry, .attack = &ricePhase8}),
    stage::row(kCard, {.phase = 7, .set = 1, .hp = 1250, .name = "鉢符「フラインググレイナリー」",
                       .record = kFirstRecord, .cue = stage::cardCue(7), .attack = &storehouseCard}),
    stage::row(kNonSpell, {.phase = 6, .set = 2, .hp = 800, .intro = kNextEntry, .attack = &ricePhase6}),
    stage::row(kCard, {.phase = 5, .set = 2, .hp = 1250, .name = "飛鉢「ボウルチェイサー」",
                       .record = kFirstRecord + 1, .start = &aimAtPlayerStart, .attack = &talismanCard}),
    stage::row(kNonSpell, {.phase = 4, .set = 3, .hp = 1000, .intro = kNextEntry, .attack = &ricePhase4}),
    stage::row(kCard, {.phase = 3, .set = 3, .hp = 1000, .name = "加持祈祷「剣鎧乱舞」",
                       .record = kFirstRecord + 2, .intro = stage::cardEntryStaysInvulnerable(240),
                       .attack = &lotusCard}),
    stage::row(kSurvival, {.phase = 2, .set = 4, .name = "「尼公の奇妙な冒険」", .record = kFirstRecord + 3}),
    stage::row(kLastCard, {.phase = 1, .set = 5, .hp = 5000, .record = kFirstRecord + 4}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .set = 1, .hp = 800, .intro = kFirstEntry,
                           .attack = &ricePhase8}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .set = 1, .hp = 1250, .name = "飛倉「天空の倉の復活」",
                       .record = kFirstRecord + 5, .cue = stage::cardCue(7), .attack = &storehouseCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .set = 2, .hp = 800, .intro = kNextEntry,
                           .attack = &ricePhase6}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .set = 2, .hp = 900, .name = "薩座「尼公は魔法僧侶」",
                       .record = kFirstRecord + 6, .start = &aimAtPlayerStart, .attack = &talismanCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .set = 3, .hp = 1000, .intro = kNextEntry,
                           .attack = &ricePhase4}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .set = 3, .hp = 1000,
                       .name = "加持祈祷「ソードエイドオペレーション」", .record = kFirstRecord + 7,
                       .intro = stage::cardEntryStaysInvulnerable(240), .attack = &lotusCard}),
    stage::row(kSurvival, {.lap2 = true, .phase = 2, .set = 4, .name = "「星仏の宴　宴の思索」",
                           .record = kFirstRecord + 8}),
    stage::row(kLastCard, {.lap2 = true, .phase = 1, .set = 5, .hp = 3000, .record = kFirstRecord + 9}),
    // The practice-only card: no set, no team change after it.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99,
                       .name = "「テンプテーショナル護法星」", .record = kFirstRecord + 10,
                       .intro = stage::cardEntryStaysInvulnerable(240), .attack = &starLotusCard}),
};
// clang-format on

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Set 1.

void ricePhase8(BossManager& b, const PhaseDef&) {
    // work[0] is a flag, 0 or 1, that picks the direction of the grains.
    const int c = b.phaseFrame;
    const CircleGrains& grains = perLapRef(kGrainsLap1, kGrainsLap2);
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        // The height 66 is also the centre of the ellipse that the grains start from below.
        effect("HMAGIC", 3, 0.0, 66.0, "LOTESHACIRCLE", 0.0);
    }
    if (c >= 120) {
        b.invulnerable = false;
        if (c % 5 == 0) {
            soundManager.playSe<"SHOT">();
            // Thirty grains, and doubling i sets them 12 degrees apart, which closes the ellipse.
            // Subtracting c turns the whole pattern back by 10 degrees from one volley to the
            // next.
            for (int i = 0; i <= 174; i += 6) {
                const int theta = 2 * (i - c);
                double a = theta % 360 > 180 ? 270 : 90;
                // The half turn makes a grain that would fall at 90 rise at 270 instead.
                if (b.work[0] == 1.0) a += 180;
                shotManager.addBullet(
                    riceGrain(grains.top, singleX(224, 180, theta), singleY(66, 30, theta), a, 2.0));
            }
        }
        // Flips at remainder 29, after the volley at 25 and before the one at 30, so six volleys
        // in a row share a direction. The first flip comes at frame 149.
        if (c % 30 == 29) b.work[0] = 1 - b.work[0];
    }
    // Balls come at frames 121, 361, 601 and so on, the first just after the boss can be hit.
    if (lap2() && c % 240 == 121) aimedBall(b, "TYOUDANPU", 7, 0.5);
    b.phaseFrame += 1;
}

void storehouseCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    // The effects go to the eight slots 119 frames before the storehouses are launched there.
    if (c == 1)
        for (int k = 0; k < 8; ++k) effect(nullptr, 2, 32 + 55 * k, 464.0, "POWER", 60.0);
    if (c == 120) {
        soundManager.playSe<"BVUN">();
        for (int k = 0; k < 8; ++k) storehouse(k);
    }
    // The loop below returns to frame 240, so this charge opens each round of bowls, while the
    // effects and the first launch above happen once.
    if (c == 240) {
        stage::shortCharge(b);
        b.invulnerable = false;
        b.spriteMode = 7;
    }
    // Both laps throw seven times: at 300, 320 and on to 420 in lap 1, and at 306, 324 and on to
    // 414 in lap 2, where multiples of 18 count.
    if (c >= 300 && c <= 420 && c % (perLap(20, 18)) == 0) {
        soundManager.playSe<"SHOT">();
        // Two bowls leave from opposite sides of the ellipse. The angle moves on by 40 after each
        // throw and is not reset by the loop, so a new round starts 280 degrees further than the
        // last.
        const double phi = b.work[0];
        bowl(b, phi);
        bowl(b, phi + 180);
        b.work[0] += 40;
    }
    // Wandering is asked for on every frame from 640, but its end is not tested until after 680.
    // The length of a round therefore depends on how long the boss keeps moving.
    if (c >= 640) b.wander(1.5, 45);
    // The boss has wandered: the bowls start again from frame 240 (the frame's count makes it 240).
    if (c > 680 && !b.moving) b.phaseFrame = 239;
    // Refills any slot whose storehouse is gone, leaving the first launch 110 frames before the
    // checks begin. This runs each frame, so a new storehouse must be visible to storehouseAt by
    // the next one, or its slot would be filled again and again.
    if (c >= 230) {
        for (int k = 0; k < 8; ++k) {
            if (storehouseAt(k)) continue;
            soundManager.playSe<"BVUN">();
            storehouse(k);
        }
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Set 2.

void ricePhase6(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const CircleGrains& grains = perLapRef(kGrainsLap1, kGrainsLap2);
    // Volleys and flips both count by this period. It has to stay a multiple of 5, or the
    // remainders of the two tests below would drift apart.
    const int period = perLap(150, 120);
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        // The two circles sit at the centres of the ellipses below, 142 pixels to either side of x
        // 224.
        effect("HMAGIC", 3, 82.0, 0.0, "LOTESHACIRCLE", 1.0);
        effect("HMAGIC", 3, 366.0, 0.0, "LOTESHACIRCLE", 2.0);
    }
    if (c >= 120) {
        b.invulnerable = false;
        // Nine volleys, at remainders 0 to 40, then a pause. Frame 120 is remainder 120 in lap 1,
        // so its first volley waits until 150, while lap 2 starts at 120 at once.
        if (c % period < 45 && c % 5 == 0) {
            soundManager.playSe<"SHOT">();
            const double limit = perLap(1.0, 1.5);
            // Twenty grains; tripled, the step of 6 becomes 18 degrees and closes each ellipse.
            // The left one turns back by 15 degrees a volley and the right one forward by 15,
            // mirroring each other.
            for (int i = 0; i <= 114; i += 6) {
                const int left = 3 * (i - c);
                // left is negative throughout, as i stays below c. Dropping the sign is harmless
                // because an angle and its negative lie at the same x, and only the left or right
                // half matters here.
                const int m = std::abs(left) % 360;
                // The grain is then fired at a + 90, so the left half goes right and the right
                // half goes left. With i = 0 and c = 150, left is -450, m is 90, a is 270 and the
                // grain flies at 360.
                double a = m >= 90 && m <= 270 ? 270 : 90;
                if (b.work[0] == 1.0) a += 180;
                shotManager.addBullet(
                    riceGrain(grains.left, singleX(82, 30, left), singleY(240, 210, left), a + 90, limit));
                // This sum is not negative, so its remainder needs no absolute value. The
                // direction here depends on the half of the ellipse alone, not on work[0].
                const int right = 3 * (c + i);
                const int mr = right % 360;
                const double ar = mr >= 90 && mr <= 270 ? 360 : 180;
                shotManager.addBullet(
                    riceGrain(grains.right, singleX(366, 30, right), singleY(240, 210, right), ar, limit));
            }
        }
        // Remainder 46 falls in the pause after the last volley at 40, so a burst keeps one
        // direction throughout.
        if (c % period == 46) b.work[0] = 1 - b.work[0];
    }
    if (lap2() && c % 240 == 121) aimedBall(b, "TYOUDANPI", 8, 0.75);
    b.phaseFrame += 1;
}

void talismanCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        effect("LOTESHAOBJ3", 5, b.x, b.y, "LOTESSAOBJ", 0.0);
    }
    // The loop comes back to this frame: the charge and the ring repeat on each pass, the ornament
    // of frame 60 does not.
    if (c == 150) {
        stage::shortCharge(b);
        if (lap2()) b.attackCuePlayed = true;
        b.spriteMode = 7;
    }
    // The player's position is stored once, because the grains fired up to frame 390 must refer to
    // the centre of this ring even after the player has moved away from it.
    if (c == 210) {
        b.invulnerable = false;
        b.work[1] = playerManager.getX();
        b.work[2] = playerManager.getY();
        soundManager.playSe<"BELL2">();
        // Sixty talismans at 6 degrees close the circle, placed 30 pixels from the stored
        // position.
        BulletRingParams p = stage::ring("FUDAY", 2, b.work[1], b.work[2], 60, 6);
        p.kind = "HATIFUDA";
        p.uncancellable = true;
        p.killOffscreen = false;
        p.speed = 3;
        // The flight angle is set 45 degrees on from the spawn angle. Braking by 0.2 uses up the
        // speed of 3 in 15 steps.
        p.angle = b.work[0] + 45;
        p.acceleration = -0.2;
        p.fadeFrames = 2;
        p.hitRadius = 3;
        p.grazeRadius = 4.5;
        p.spawnAngle = b.work[0];
        p.spawnRadius = 30;
        shotManager.addBulletRing(p);
    }
    if (c > 270 && c <= 390 && c % perLap(10, 5) == 0) {
        const TalismanGrains& g = perLapRef(kTalismanGrainsLap1, kTalismanGrainsLap2);
        soundManager.playSe<"BELL">();
        // The points lie 120 degrees apart, 150 pixels from the boss, and are cut to whole pixels:
        // with the boss at x 224, the first has x 353.9, which becomes 353.
        for (int a : {30, 150, 270}) {
            const float ar = static_cast<float>(a) * kDegToRadF;
            const double qx = KitTruncate(b.x + static_cast<double>(150.0f * std::cos(ar)));
            const double qy = KitTruncate(b.y + static_cast<double>(150.0f * std::sin(ar)));
            for (int j = 0; j < 10; ++j) {
                BulletParams p = bulletAt(g.imageKey, g.colour, qx, qy, g.hit, g.graze);
                p.kind = "KOME";
                p.speed = 1.5 + g.speedStep * j;
                // The base angle runs from the ring's centre out to the firing point, so a grain
                // without any turn sets off away from the centre. Its acceleration is negative:
                // the slowest grain's 1.5 is used up in 50 steps of 0.03.
                p.angle = std::atan2(qy - b.work[2], qx - b.work[1]) * kRadToDeg + g.turn * b.work[3];
                p.acceleration = -0.03;
                shotManager.addBullet(p);
            }
        }
        // Counted after all three points have fired, so they share one turn. It is not reset by
        // the loop and need not be, as a pass adds a full 360 degrees.
        b.work[3] += 1;
    }
    if (c == 480) {
        soundManager.playSe<"LVUN">();
        // The flag stands until the loop below clears it, so each new pass begins with it at 0.
        b.work[4] = 1.0;
    }
    b.phaseFrame += 1;
    // Tested after the increment, so frame 749 is the last one played and a pass lasts 600 frames.
    if (b.phaseFrame == 750) {
        b.phaseFrame = 150;
        b.work[4] = 0.0;
    }
}

// ---------------------------------------------------------------------------------------------------------

void bossBattle(BossManager& b) {
    // The table holds both laps and the practice-only card; its rows are told apart by lap2 and
    // phase, which counts down from 8 to 1 within a lap.
    stage::runBossBattle(b, kPhases);
}

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

}  // namespace stage17
