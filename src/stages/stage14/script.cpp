// Stage type 14's timeline: the mid-boss Webbly Arakel at once (frame 120) with her talk, then the obstacle
// course (blocks, bullet walls, saws, the corner cannons and four item carriers) with its jumps from 5800 to
// 6401 and from 9900 to 11000, the boss Cravvet at 11000, the clear bonus at 11280 and the end of the play
// from 11400. Also the card background of both bosses. The script draws no random numbers.
#include <span>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

BackgroundScrolls backgroundScrolls{};

namespace {

// Which laps an obstacle comes in.
enum class Laps : std::uint8_t { Both, First, Second };

enum Edge { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// One obstacle of the course: an effect centred at (x, y) whose double parameter is its motion, first
// direction, ring radius or wall edge.
struct Obstacle {
    int frame;
    const char* key;
    double x, y;
    double param;
    Laps laps = Laps::Both;
};

constexpr Obstacle block(int frame, double x, double y, int motion) {
    return {frame, "BLOCK", x, y, static_cast<double>(motion)};
}
constexpr Obstacle wall(int frame, Edge edge, Laps laps = Laps::Both) {
    return {frame, "BWALL", 0.0, 0.0, static_cast<double>(edge), laps};
}
constexpr Obstacle slidingSaw(int frame, double y, bool left) {
    return {frame, "NOKOYOKO", 224.0, y, left ? 1.0 : 0.0};
}

// In the order the course adds them within a frame.
constexpr Obstacle kCourse[] = {
    {250, "HIT", 0.0, 0.0, 0.0},
    block(550, 320, -16, 0),
    wall(790, Top),
    block(850, 107, -16, 0),
    wall(1090, Left),
    wall(1390, Bottom),
    block(1650, 224, -64, 0),
    slidingSaw(1650, -16, false),
    slidingSaw(1650, -112, true),
    wall(1890, Top, Laps::First),
    wall(1890, Bottom, Laps::Second),
    wall(2190, Bottom, Laps::First),
    wall(2190, Top, Laps::Second),
    block(2600, 224, -16, 1),
    wall(2900, Right),
    wall(3380, Right),
    block(3800, 224, -16, 2),
    {3800, "NOKOROTAH", 224.0, -16.0, 96.0},
    wall(4040, Top),
    wall(4520, Bottom),
    block(4800, 224, -144, 3),
    slidingSaw(4800, -16, false),
    slidingSaw(4800, -144, true),
    slidingSaw(4800, -272, false),
    wall(5200, Left),
    wall(5500, Bottom),
    block(6900, 320, -16, 0),
    block(6900, 128, -16, 0),
    block(7100, 224, -16, 0),
    block(7300, 320, -16, 0),
    block(7300, 128, -16, 0),
    block(7500, 224, -16, 0),
    wall(7500, Bottom),
    wall(7500, Right),
    wall(7500, Top, Laps::Second),
    block(7700, 320, -16, 0),
    block(7700, 128, -16, 0),
    wall(7740, Left),
    wall(7740, Bottom),
    wall(7740, Right, Laps::Second),
    wall(7740, Top, Laps::Second),
    wall(7980, Top),
    wall(7980, Right, Laps::First),
    wall(7980, Left, Laps::Second),
    wall(7980, Bottom, Laps::Second),
    block(8600, 224, -16, 4),
    {8600, "NOKOROTA", 224.0, -16.0, 76.0},
    {8600, "NOKOROTAH", 224.0, -16.0, 164.0},
    wall(9000, Left),
};

bool comesThisLap(Laps laps) {
    switch (laps) {
        case Laps::First:
            return !lap2();
        case Laps::Second:
            return lap2();
        case Laps::Both:
            break;
    }
    return true;
}

int imageOf(const Obstacle& o) {
    const std::string_view key = o.key;
    if (key == "BLOCK") return pictureManager.handle<"WALLI">();
    if (key == "BWALL" || key == "HIT") return 0;
    return pictureManager.handle<"SAW">();
}

int layerOf(const Obstacle& o) {
    const std::string_view key = o.key;
    return key == "BWALL" || key == "HIT" ? 0 : 2;
}

void addObstacles(int frame) {
    for (const Obstacle& o : kCourse) {
        if (o.frame != frame || !comesThisLap(o.laps)) continue;
        effectManager.addEffect(imageOf(o), layerOf(o), 0, o.x, o.y, o.key, o.param);
    }
}

// The item carriers: n (1 or 2) is only passed on to the orb they release.
struct Carrier {
    int frame;
    int x;
    int n;
};
constexpr Carrier kCarriers[] = {{430, 224, 1}, {3600, 224, 1}, {5800, 96, 2}, {8300, 224, 2}};

void addCarriers(int frame) {
    for (const Carrier& c : kCarriers) {
        if (c.frame != frame) continue;
        zakoManager.addZako(c.x, -16, pictureManager.handle<"MROBO">(), 8, BreakExplode, c.n, 0, 0,
                            "ITEMSHOT");
    }
}

}  // namespace

void stageScript() {
    const int frame = stageManager.stageFrame;
    addObstacles(frame);
    addCarriers(frame);
    switch (frame) {
        case 0:
            stage::stageStart(stage::themesOf(14));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(14));
            break;
        case 120:
            // The mid-boss comes first, with nothing on the field before her.
            bossManager.spawn(5, 2, pictureManager.handle<"ARAKELDOT">(), "MIDDLE", "Webbly Arakel");
            bossManager.present = true;
            stage::startTalk();
            break;
        case 121:
            stage::continueTalk();
            break;
        case 130:
            stage::waitForBossDefeat();
            break;
        case 5800:
            // The course skips ahead: the next frame is 6401.
            stageManager.stageFrame += 600;
            break;
        case 9900:
            stageManager.stageFrame = 10999;
            break;
        case 11100:
            // The boss's battle starts the talk before the duo finale; it plays while the script waits.
            stageManager.hold = true;
            if (talkManager.talking) talkManager.runScript();
            stage::waitForBossDefeat();
            break;
        case 11400:
            stage::endOfPlay(0b011);
            break;
        default:
            // The boss and the clear run on the frames of the later stages' common ending, 8000 on.
            if (frame >= 11000) stage::bossAndClear(frame - 8000, 8, 4, "CRAVVETDOT", "Cravvet");
            break;
    }
    stage::endStep();
}

// ---------------------------------------------------------------------------------------------------------
// The card background.

namespace {

using stage::halted;

constexpr const char* kMidFiles[] = {"GAMEDATA/img/back/spell/back14-1-1.png",
                                     "GAMEDATA/img/back/spell/back14-1-2.png",
                                     "GAMEDATA/img/back/spell/back14-1-3.png"};
constexpr const char* kBossFiles[] = {
    "GAMEDATA/img/back/spell/back14-2-1.png", "GAMEDATA/img/back/spell/back14-2-2.png",
    "GAMEDATA/img/back/spell/back14-2-3.png", "GAMEDATA/img/back/spell/back14-2-4.png"};

void load(int first, std::span<const char* const> files) {
    int* images = bossManager.backgroundImage;
    for (std::size_t i = 0; i < files.size(); ++i) {
        int& slot = images[first + static_cast<int>(i)];
        ReleaseImageHandle(slot);
        slot = LoadImageFile(files[i], 0);
    }
}

// The mid-boss's layers: the scrolling picture twice, then two pictures turning against each other.
void midBossLayers(const int* images, double angle, double s) {
    DrawImageStretched(32, KitTruncate(16 + s), 416, KitTruncate(464 + s), images[0], 0);
    DrawImageStretched(32, KitTruncate(s - 432), 416, KitTruncate(16 + s), images[0], 0);
    DrawImageAngled(224, 240, 1.0, angle, images[1], 1);
    DrawImageAngled(224, 240, 1.0, -angle, images[2], 1);
}

// The boss's layers from x: the ground, the multiplied band, the scrolling layer and the additive glow.
void bossLayers(const int* images, int x, double s0, double s1, double glow) {
    DrawImageAt(x, 16, images[0], 0);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    DrawImageRegion(x, KitTruncate(0.5 * s1 - 484), 58, 0, 384, 500, images[1], 0);
    DrawImageRegion(x, KitTruncate(0.5 * s1 + 16), 58, 0, 384, 500, images[1], 0);
    DrawImageAt(x, KitTruncate(16 - s0), images[2], 1);
    DrawImageAt(x, KitTruncate(882 - s0), images[2], 1);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(x, KitTruncate(glow + 16), images[3], 1);
    DrawImageAt(x, KitTruncate(glow - 850), images[3], 1);
    ChooseBlendMode(KitBlendNone, 0);
}

void advanceBossScrolls(double& s0, double& s1, double& glow) {
    s1 += 1;
    if (s1 >= 1000) s1 = 0;
    s0 += 0.5;
    if (s0 >= 866) s0 = 0;
    glow += 0.75;
    if (glow >= 866) glow = 0;
}

}  // namespace

void spellBackground() {
    BossManager& b = bossManager;
    double& s0 = b.backgroundWork[0];
    double& s1 = b.backgroundWork[1];
    const std::string_view kind = b.kind;
    if (kind == "MIDDLE") {
        if (!b.backgroundLoaded) {
            load(0, kMidFiles);
            b.backgroundLoaded = true;
        }
        midBossLayers(b.backgroundImage, s0, s1);
        if (halted()) return;
        s0 += 0.00625;
        s1 += 0.75;
        if (s1 >= 448) s1 = 0;
        return;
    }
    if (kind != "BOSS") return;
    BackgroundScrolls& g = backgroundScrolls;
    const bool duo = b.phasesLeft < 4 || stageManager.overdrive;
    if (!b.backgroundLoaded) {
        load(0, kBossFiles);
        if (duo) load(4, kMidFiles);
        b.backgroundLoaded = true;
    }
    if (!duo) {
        bossLayers(b.backgroundImage, 32, s0, s1, g.glow);
        if (halted()) return;
        advanceBossScrolls(s0, s1, g.glow);
        return;
    }
    ChooseBlendMode(KitBlendNone, 0);
    midBossLayers(b.backgroundImage + 4, g.duoAngle, g.duoScroll);
    bossLayers(b.backgroundImage, 224, s0, s1, g.duoGlow);
    if (halted()) return;
    g.duoAngle += 0.00625;
    g.duoScroll += 0.75;
    if (g.duoScroll >= 448) g.duoScroll = 0;
    advanceBossScrolls(s0, s1, g.duoGlow);
}

}  // namespace stage14
