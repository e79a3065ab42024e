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

using stage::BarRule;
using stage::Intro;
using stage::IntroForm;
using stage::Move;
using stage::PhaseStep;

// A card's first attack frame (its counter 1) makes the boss touchable again, after the cue.
template <PhaseStep Program>
void cardFrame(BossManager& b, const PhaseDef& p) {
    if (b.phaseFrame == 1) b.invulnerable = false;
    Program(b, p);
}

// The non-spells stay touchable through their entry: nothing makes the boss untouchable there.
constexpr PhaseDef nonSpell(bool lap2, int phase, int set, int hp, int seconds, int frames, PhaseStep attack,
                            PhaseStep beat = &nonSpellBeat) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = stage::kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .cardName = nullptr,
            .record = -1,
            .script = {.intro = {.form = IntroForm::Counted,
                                 .frames = frames,
                                 .move = {224, 136, frames},
                                 .touchable = true,
                                 .beat = beat},
                       .cue = stage::nonSpellCue(0),
                       .attack = attack},
            .set = set};
}

// A card: the one-bar layout in every mode, the challenge score as its bonus, the cut-in, 181 frames of
// entry to `at`.
constexpr PhaseDef card(bool lap2, int phase, int set, int hp, int seconds, const char* name, int record,
                        Intro intro, PhaseStep attack) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = true,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = stage::kChallengeBonus,
            .bar = stage::kCardBarAlways,
            .cardName = name,
            .record = record,
            .cutIn = {.key = "GLACETTEPIC"},
            .script = {.intro = intro, .cue = stage::cardCue(4), .attack = attack},
            .set = set};
}

constexpr Intro entry(double y) {
    return {.form = IntroForm::Tested, .frames = 180, .move = {224, y, 180}, .staysInvulnerable = true};
}

// In spell practice the boss comes down the middle while the card waits.
void practiceEntry(BossManager& b, const PhaseDef&) {
    if (statusManager.practice) b.moveTo(224, 240, 120);
}

// Phases 2 and 1 wait 120 frames, untouchable, showing the held hit points and seconds, then declare and
// enter.
constexpr Intro waiting(int hp, int seconds, double y) {
    return {.form = IntroForm::Waiting,
            .frames = 180,
            .move = {224, y, 180},
            .staysInvulnerable = true,
            .wait = {.frames = 120, .hp = hp, .movesAfter = true, .seconds = seconds},
            .beat = &practiceEntry};
}

constexpr PhaseDef lastCard(PhaseDef p) {
    p.script.end = &stage::endChallengeLastCard;
    return p;
}
constexpr PhaseDef withDeclared(PhaseDef p, PhaseStep declared) {
    p.script.declared = declared;
    return p;
}

// Card names as the spell-card records list them.
constexpr const char* kHailFall = "雹符「ヘイルフォール」";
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

constexpr PhaseDef kPhases[] = {
    // Lap 1.
    nonSpell(false, 8, 1, 700, 40, 180, &iceBursts),
    card(false, 7, 1, 800, 70, kHailFall, 195, entry(136), &cardFrame<&hail>),
    nonSpell(false, 6, 2, 600, 40, 90, &iceFans),
    card(false, 5, 2, 1000, 90, kIceSlave, 196, entry(96), &cardFrame<&iceSlave>),
    nonSpell(false, 4, 3, 600, 50, 90, &freezingSpray, &sprayBeat),
    card(false, 3, 3, 800, 120, kIceWallCrusher, 197, entry(96), &cardFrame<&iceWall>),
    card(false, 2, 4, 1000, 150, kSeaIcicle, 198, waiting(1000, 150, 136), &cardFrame<&icicleSwing>),
    lastCard(card(false, 1, 5, 1800, 190, kFreezeAndPowerShot, 199, waiting(1800, 70, 176),
                  &cardFrame<&iceField>)),
    // Lap 2.
    nonSpell(true, 8, 1, 500, 40, 180, &iceBursts),
    card(true, 7, 1, 800, 90, kHailSprinkler, 200, entry(136), &cardFrame<&hail>),
    nonSpell(true, 6, 2, 600, 40, 90, &iceFans),
    card(true, 5, 2, 1000, 90, kIceSlaveRevised, 201, entry(96), &cardFrame<&iceSlave>),
    nonSpell(true, 4, 3, 600, 50, 90, &freezingSpray, &sprayBeat),
    card(true, 3, 3, 800, 120, kCrushIceCrisis, 202, entry(96), &cardFrame<&iceWall>),
    withDeclared(
        card(true, 2, 4, 1000, 150, kDeathBrinicle, 203, waiting(1200, 150, 136), &cardFrame<&icicleSwing>),
        &twistStart),
    lastCard(card(true, 1, 5, 2500, 190, kPowerOfIce, 204, waiting(2500, 70, 176), &cardFrame<&iceField>)),
    // The practice-only card: no set, so no team change at its end.
    card(true, 99, 0, 1000, 120, kGlitteringAvalanche, 205, entry(96), &cardFrame<&avalanche>),
};

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

int icePicture(int n) {
    switch (n) {
        case 1:
            return pictureManager.handle<"ICE1">();
        case 2:
            return pictureManager.handle<"ICE2">();
        case 3:
            return pictureManager.handle<"ICE3">();
        default:
            return pictureManager.handle<"ICE4">();
    }
}

void aimedPair(double x, double y, double angle, const PairMotion& motion, const PairLook& look) {
    BulletParams glow;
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
    const int ry = randomInt(2 * half);
    const int rx = randomInt(2 * half);
    effectManager.addEffect(pictureManager.handle<"ICE1">(), 0, 0, x - half + rx, y - half + ry, "ICEBREAk",
                            5.0);
}

void chargeCue(BossManager& b, int pose) {
    soundManager.playSe<"CONB">();
    b.chargeShort = true;
    b.attackCuePlayed = true;
    b.spriteMode = pose;
}

void iceRing(const BossManager& b) {
    for (int a = 0; a <= 324; a += 36) {
        // Taken in single precision, as the game has it.
        const float r = static_cast<float>(a * kDegToRad);
        zakoManager.addZako(KitTruncate(b.x + 30.0 * static_cast<double>(std::cos(r))),
                            KitTruncate(b.y + 30.0 * static_cast<double>(std::sin(r))), 0, 0, 0, 150, 2, 0,
                            "IceEnemy");
    }
}

void drift(double frames) {
    effectManager.addEffect(0, 7, 0, 120.0, 20.0, "RANDMOVEFENNOW", frames);
}

void fireballCurtain(const BossManager& b, int spacing) {
    soundManager.playSe<"SHOT">();
    for (int k = -400; k < 400; k += spacing) {
        const int dy = randomInt(15);
        BulletParams p = iceShot<"FIREB">(6, b.x + k, 36 + dy);
        p.speed = 3.0;
        p.speedLimit = 0.0;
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
