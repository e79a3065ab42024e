// Shared procedures of the story stages. The order of every step is part of the replay format: the random
// draws and the pool adds of a frame must come in exactly this order.
#include "stages/common/stage_common.h"

#include <cmath>
#include <cstdio>

#include "core/boss.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/transition.h"
#include "core/zako.h"
#include "effects/fx_common.h"
#include "frame/data_files.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

namespace stage {

using namespace savefile;

namespace {

int volume() {
    return KitTruncate(soundManager.bgmVolume);
}

// Replacing a channel's music: the old handle is halted and released first, so a play does not leak a theme.
void replaceChannel(int channel, const char* path) {
    // A reference, so the new handle lands directly in soundManager's table; a value of 0 or below
    // means there is nothing to halt.
    int& h = soundManager.bgmHandle[channel];
    if (h > 0) {
        HaltSound(h);
        ReleaseImageHandle(h);
    }
    h = OpenSoundFile(path, 3, -1);
}

}  // namespace

// While hold is set the stage frame stays put, so a step keyed to that frame comes up again on the
// next pass. The wait and talk procedures below set and clear the flag, and must run before this
// in a pass to have effect in it.
void endStep() {
    if (!stageManager.hold) stageManager.stageFrame += 1;
}

// Must be called on every pass of the waiting step, because the call that finds the field empty is
// also the one that lifts the hold.
bool waitForEmptyField() {
    if (zakoManager.liveZakos != 0) {
        stageManager.hold = true;
        return false;
    }
    stageManager.hold = false;
    return true;
}

void waitThenClearWork(int clearWork) {
    if (!waitForEmptyField()) return;
    // The slots keep their values while enemies live. At most the first five are cleared, whatever
    // count is passed; 0 clears none.
    for (int i = 0; i < clearWork && i < 5; ++i) stageManager.work[i] = 0.0;
}

// Works like waitForEmptyField, with the boss's defeated flag as the condition.
bool waitForBossDefeat() {
    if (!bossManager.defeated) {
        stageManager.hold = true;
        return false;
    }
    stageManager.hold = false;
    return true;
}

void continueTalk() {
    talkManager.runScript();
    // Read after runScript, so a talk that ends in this pass releases the stage frame in the same
    // pass.
    stageManager.hold = talkManager.talking;
}

void startTalk() {
    talkManager.talking = true;
    talkManager.endingMode = false;
}

// For a step that both opens and runs a talk. The held step calls this again on each pass and
// talking is set anew each time, so the step is left only when runScript itself leaves talking
// false.
void runTalk() {
    startTalk();
    continueTalk();
}

// All three channels fall silent first. Channels 1 and 2 get new music only if the stage names it;
// otherwise they keep their old handle, halted.
void loadStageMusic(const MusicTraits& music) {
    for (int c = 0; c < 3; ++c) HaltSound(soundManager.bgmHandle[c]);
    replaceChannel(0, music.stageTheme.path);
    if (music.bossTheme.path) replaceChannel(1, music.bossTheme.path);
    if (music.bossThemeLayer) replaceChannel(2, music.bossThemeLayer);
}

void stageStart(const MusicTraits& music) {
    loadStageMusic(music);
    // Taken after loadStageMusic, which has just replaced the handle in channel 0; an earlier copy
    // would name the released one.
    const int ch0 = soundManager.bgmHandle[0];
    ScaleSoundVolume(volume(), ch0);
    SetSoundLoopBackTime(music.stageTheme.loopMs, ch0);
    soundManager.startMusic(ch0);
    const int track = music.stageTheme.musicRoomTrack;
    // The track is marked as heard only if it is not marked yet, which spares a write on later
    // plays.
    if (saveDataManager.readInt(kMusic, track) != 1) saveDataManager.writeInt(kMusic, track, 1);
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "FADEIN", 30.0);
    stageManager.work[0] = 0.0;
}

void stageBanners(const MusicTraits& music) {
    effectManager.addEffect(pictureManager.handle<"ITEMLINE">(), 8, 0, 0.0, 0.0, "ITEMLINE", 0.0);
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "BGMNAME", music.stageTheme.title);
}

void clearBulletsToItems() {
    // The flag is up only while clear() runs, so it does not linger for code that reads it later
    // in the pass.
    statusManager.cancelBullets = true;
    shotManager.clear();
    statusManager.cancelBullets = false;
}

void spawnMidBoss(int phases, int spells, std::string_view image, const char* name) {
    clearBulletsToItems();
    bossManager.spawn(phases, spells, pictureManager.getHandle(image), "MIDDLE", name);
}

// Leaves the bullets on the field alone; spawnBossWithTalk is the variant that clears them first.
// The talk is only opened here, so a following step has to call continueTalk to run it.
void bossArrivesWithTalk(int phases, int spells, std::string_view image, const char* name) {
    bossManager.spawn(phases, spells, pictureManager.getHandle(image), "BOSS", name);
    bossManager.present = true;
    startTalk();
}

void spawnBossWithTalk(int phases, int spells, std::string_view image, const char* name) {
    clearBulletsToItems();
    bossArrivesWithTalk(phases, spells, image, name);
}

// The common end of a stage, keyed to exact frames. Steps 3001 and 3160 hold until their talk is
// over, 3100 until the boss is defeated, and 3400 holds for good while the play ends. The step at
// 3280 does not hold, so the frame must move on after it or the bonus would be paid again on the
// next pass.
void bossAndClear(int frame, int phases, int spells, std::string_view image, const char* name) {
    switch (frame) {
        case 3000:
            spawnBossWithTalk(phases, spells, image, name);
            break;
        case 3001:
            continueTalk();
            break;
        case 3100:
            waitForBossDefeat();
            break;
        case 3160:
            runTalk();
            break;
        case 3280:
            payClearBonus();
            break;
        case 3400:
            endOfPlay();
            break;
        default:
            break;
    }
}

std::int32_t clearBonus(std::int32_t lives, std::int32_t bombs) {
    // 32-bit products as the game computes them; the scores of recorded plays depend on it.
    const auto l = static_cast<std::uint32_t>(lives) * 10000000u - 10000000u;
    // The first life earns nothing: 3 lives and 2 bombs give 20,000,000 + 2,000,000 = 22,000,000,
    // and no lives and no bombs give -10,000,000. Unsigned arithmetic makes the wrap well defined;
    // 216 lives already come out negative.
    const auto b = static_cast<std::uint32_t>(bombs) * 1000000u;
    return static_cast<std::int32_t>(l + b);
}

void payClearBonus() {
    const std::int32_t bonus = clearBonus(statusManager.lives, statusManager.bombs);
    // A signed amount added to the score. A negative one (no lives left, or a wrapped product) lowers it,
    // but never below 0: the unsigned score must not wrap round to a huge hi-score.
    if (bonus >= 0) {
        statusManager.score += static_cast<std::uint64_t>(bonus);
    } else {
        // Widened to 64 bits before the sign is turned, since the lowest 32-bit value has no
        // positive counterpart in 32 bits. A bonus of -10,000,000 on a score of 4,000,000 leaves
        // 0.
        const auto amount = static_cast<std::uint64_t>(-static_cast<std::int64_t>(bonus));
        statusManager.score = subtractFloor0(statusManager.score, amount);
    }
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "STAGECLEAR", static_cast<double>(statusManager.bombs));
}

void saveClearRecords() {
    const int type = stageManager.stageType;
    const bool lap2 = stageManager.lap2;
    // The score slot is written only when the play ends level with hiScore. The clear flag and the
    // play frames are stored either way.
    if (statusManager.score == statusManager.hiScore)
        saveDataManager.writeInt64(kScore, scoreSlot(type, lap2), statusManager.hiScore);
    saveDataManager.writeInt(kFlags, scoreSlot(type, lap2), 1);
    saveDataManager.writeInt(kSystem, 1, statusManager.playFrames);
}

// Call this on every pass once the play is over, with waveCounter at 0 on the first. It holds the
// stage frame and uses waveCounter as its own clock: call 1 starts the fade, call 121 hands over.
void endOfPlay(unsigned haltedFirst) {
    stageManager.hold = true;
    if (stageManager.waveCounter == 0) {
        effectManager.addEffect(0, 0, 0, 0.0, 0.0, "FADEOUT", 120.0);
        // haltedFirst is a bit mask over the channels: 5 cuts channels 0 and 2 at once and leaves
        // channel 1 to the fade.
        for (int c = 0; c < 3; ++c)
            if (haltedFirst & (1u << c)) HaltSound(soundManager.bgmHandle[c]);
    }
    soundManager.fadeOutBgm(120);
    // Tested for equality and before the increment, so handOver runs once even if further calls
    // follow.
    if (stageManager.waveCounter == 120) handOver();
    stageManager.waveCounter += 1;
}

void handOver() {
    // Remembers that this was a replay, because the flag itself is cleared before the choice of
    // menu scene below. A replay saves no records.
    bool playback = false;
    if (!statusManager.replaying) {
        saveClearRecords();
    } else {
        statusManager.replaying = false;
        playback = true;
    }
    // Without a replay file (it could not be opened) there is nothing to close.
    inputManager.closeReplayFile();
    gameManager.programState = StateFrontEnd;
    for (int c = 0; c < 3; ++c) HaltSound(soundManager.bgmHandle[c]);
    // The volumes are whole again: a fade cut short here must not carry into the next music.
    soundManager.fadeAmount = 0.0;
    soundManager.clearBgmGain();
    for (int c = 0; c < 3; ++c) ScaleSoundVolume(volume(), soundManager.bgmHandle[c]);
    // Reset comes before the scene is chosen, so that it cannot undo the choice.
    menuManager.reset();
    if (!playback) {
        menuManager.scene = ReplaySavePrompt;
    } else {
        // Only a finished playback starts the title music here; after a real play the three
        // channels stay halted for the save prompt.
        menuManager.scene = ReplayList;
        replaceChannel(0, kTitleMusicPath);
        // Read after replaceChannel, which has just put a new handle in the slot.
        const int ch0 = soundManager.bgmHandle[0];
        ScaleSoundVolume(volume(), ch0);
        SetSoundLoopBackTime(29432, ch0);
        soundManager.startMusic(ch0);
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    }
}

// ---------------------------------------------------------------------------------------------------------

void dropItem(int x, int y, int kind, std::string_view imageKey) {
    itemManager.addItem(x, y, -3.0, 90, 0.05, 10.0, kind, pictureManager.getHandle(imageKey));
}

// Places the items on an arc in order of k. Around (100, 100) with radius 50, first angle 0 and
// step 90, the first two land at (150, 100) and (100, 150). A count of 0 adds nothing.
void scoreItemRing(double x, double y, double radius, int count, double firstDegrees, double stepDegrees) {
    const int image = pictureManager.handle<"SCOREITEM">();
    for (int k = 0; k < count; ++k) {
        const double a = (firstDegrees + stepDegrees * k) * kDegToRad;
        const int ix = KitTruncate(x + radius * std::cos(a));
        const int iy = KitTruncate(y + radius * std::sin(a));
        itemManager.addItem(ix, iy, -3.0, 90, 0.05, 10.0, 0, image);
    }
}

void scatterScoreItems(int count, int range, int x, int y) {
    const int score = pictureManager.handle<"SCOREITEM">();
    for (int i = 0; i < count; ++i) {
        // The first draw goes to y and the second to x. Swapping them, or drawing inside the
        // addItem call where argument order is not fixed, would move the items in recorded plays.
        const int r1 = randomInt(range);
        const int r2 = randomInt(range);
        itemManager.addItem(x + r2, y + r1, -3.0, 90, 0.05, 10.0, 0, score);
    }
}

void dropScoreItems(const Zako& z, int n) {
    // Starting 15 left of and above the enemy centres the range of 30 on it: an enemy at x 200
    // scatters from 185.
    scatterScoreItems(n, 30, KitTruncate(z.x) - 15, KitTruncate(z.y) - 15);
}

void dropConnectItem(const Zako& z) {
    dropItem(KitTruncate(z.x), KitTruncate(z.y), ItemConnect, "CONECTITEM");
}

void dropConnectPair(const Zako& z) {
    // The left item is added first; the order of adds matters to replays.
    dropItem(KitTruncate(z.x - 64), KitTruncate(z.y), ItemConnect, "CONECTITEM");
    dropItem(KitTruncate(z.x + 64), KitTruncate(z.y), ItemConnect, "CONECTITEM");
}

// ---------------------------------------------------------------------------------------------------------

void registerPackage(int stageType, const StagePackage& package) {
    registerStagePackage(stageType, package);
    effect_behaviours::registerBehaviours(package.objects);
}

// ---------------------------------------------------------------------------------------------------------

int colourOfKey(std::string_view key) {
    struct Suffix {
        const char* s;
        int colour;
    };
    // Two-letter suffixes first: "LB" and "DB" end in "B".
    static constexpr Suffix kSuffixes[] = {{"LB", 4}, {"DB", 6}, {"PU", 7}, {"PI", 8}, {"R", 0},
                                           {"O", 1},  {"Y", 2},  {"G", 3},  {"B", 5},  {"W", 9}};
    for (const Suffix& s : kSuffixes) {
        const std::string_view suf(s.s);
        // The key must be longer than the suffix, so a bare "R" names no colour. A key ending in
        // "LB" gives 4, not the 5 of "B".
        if (key.size() > suf.size() && key.substr(key.size() - suf.size()) == suf) return s.colour;
    }
    return -1;
}

bool shapeOfKey(std::string_view key, ShapeDefaults& out) {
    struct Shape {
        const char* stem;
        ShapeDefaults d;
    };
    // No stem is the beginning of another, so the order of the rows does not matter. In each row
    // the second number is one and a half times the first, as in 3.5 and 5.25.
    static constexpr Shape kShapes[] = {
        {"SYOUDAN", {3.5, 5.25, true, 150}}, {"WAKUDAN", {3.5, 5.25, true, 150}},
        {"TYUUDAN", {5.0, 7.5, true, 150}},  {"TSUBUDAN", {3.0, 4.5, false, 0}},
        {"KOMEDAN", {3.0, 4.5, false, 0}},   {"TYOUDAN", {3.5, 5.25, false, 0}},
        {"VIRUS", {3.0, 4.5, true, 4}},
    };
    for (const Shape& s : kShapes) {
        // substr stops at the end of a short key, so a key shorter than the stem simply fails to
        // match. Without a match, out is left untouched.
        if (key.substr(0, std::string_view(s.stem).size()) == s.stem) {
            out = s.d;
            return true;
        }
    }
    return false;
}

// Reads the bullet's traits out of its picture key: the ending gives the colour, the beginning the
// shape. "SYOUDANLB" would give colour 4, radii 3.5 and 5.25, and a spinning sprite. An unknown
// shape keeps the radii and spin that BulletParams starts with.
BulletParams bulletOf(std::string_view key) {
    BulletParams p;
    p.image = pictureManager.getHandle(key);
    const int c = colourOfKey(key);
    // A key without a colour suffix falls back to 0, the same value as "R".
    p.colour = c < 0 ? 0 : c;
    ShapeDefaults d{};
    if (shapeOfKey(key, d)) {
        p.hitRadius = d.hitRadius;
        p.grazeRadius = d.grazeRadius;
        p.spinSprite = d.spin;
        p.spinSpeed = d.spinSpeed;
    }
    p.scaled = false;
    p.scale = 0.0;
    p.fadeFrames = 5.0;
    return p;
}

// Fills only the fields shared with a single bullet; count and angleStep are left for the caller
// to set, unlike in fan().
BulletFanParams fanOf(std::string_view key) {
    BulletFanParams f;
    copyBulletFields(f, bulletOf(key));
    return f;
}

BulletRingParams ringOf(std::string_view key) {
    BulletRingParams r;
    copyBulletFields(r, bulletOf(key));
    return r;
}

// Unlike bulletOf, this takes the colour from the caller and does not look up the shape, so radii
// and spin stay as BulletParams starts them.
BulletParams shot(const char* imageKey, int colour, double x, double y) {
    BulletParams p;
    p.image = pictureManager.getHandle(imageKey);
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.scale = 0.0;
    return p;
}

BulletFanParams fan(const char* imageKey, int colour, double x, double y, int count, int angleStep) {
    BulletFanParams f;
    copyBulletFields(f, shot(imageKey, colour, x, y));
    f.count = count;
    f.angleStep = angleStep;
    return f;
}

BulletRingParams ring(const char* imageKey, int colour, double x, double y, int count, int angleStep) {
    BulletRingParams r;
    copyBulletFields(r, shot(imageKey, colour, x, y));
    r.count = count;
    r.angleStep = angleStep;
    return r;
}

// 0 points right and 90 points to greater y. The position comes through getX and getY, whereas
// aimRadians reads the fields themselves, so check that the two agree before swapping one for the
// other in replayed code.
double aimDegrees(double x, double y) {
    return std::atan2(playerManager.getY() - y, playerManager.getX() - x) * kRadToDeg;
}

double aimRadians(double x, double y) {
    return std::atan2(playerManager.y - y, playerManager.x - x);
}

double squaredDistanceToPlayer(double x, double y) {
    return squaredDistance(x, y, playerManager.x, playerManager.y);
}

bool halted() {
    return pauseManager.paused || pauseManager.stopped;
}

bool inCard() {
    return bossManager.isSpellCard();
}

bool playerExposed() {
    const PlayerManager& p = playerManager;
    return !(p.dying || p.hit || p.bombing || p.invincible);
}

// Makes no test of its own; playerExposed is the question to ask first where a dying, bombing or
// invincible player should be spared.
void hitPlayer() {
    soundManager.playSe<"MISS">();
    playerManager.setHit(true);
}

bool held(int row) {
    return inputManager.getHeldFrames(row) > 0;
}

// Returns a reference, so callers can assign to the slot; i must be a valid index.
double& work(int i) {
    return stageManager.work[i];
}

int workInt(int i) {
    // The cast drops the fraction towards zero: 2.9 reads as 2.
    return static_cast<int>(stageManager.work[i]);
}

void fadingAfterimage(Effect& e, double alpha, double fade, double growth) {
    // work[0] is the alpha lost so far and work[1] the size gained. Drawing comes before the
    // advance, so the first pass shows full alpha and normal size; with alpha 150 and fade 10, the
    // fifteenth and last shows 10.
    ChooseBlendMode(KitBlendAdd, KitTruncate(alpha - e.work[0]));
    DrawImageAngled(KitTruncate(e.x), KitTruncate(e.y), e.work[1] + 1, 0.0, e.image, 1);
    fx::resetBlend();
    // While play is stopped the image is still drawn but neither fades, grows nor ages.
    if (fx::playRuns()) {
        e.frame += 1;
        e.work[0] += fade;
        e.work[1] += growth;
    }
    // The end of the spell card removes the image at once, whatever its age.
    if (!inCard() || e.frame == 15) e.finished = true;
}

void endEntry(Zako& z) {
    z.moving = false;
    z.state = 3;
    // The new state counts its frames from 0, so the counter must be reset along with the state.
    z.stateFrame = 0;
}

void endEntryFacingFront(Zako& z) {
    endEntry(z);
    z.facing = 0;
}

}  // namespace stage
