// The table of stage types: the traits (the music from the theme table, stages/common/themes.h) and practice
// slots of all 22, as data, and the registration of their packages.
#include <array>

#include "core/background.h"
#include "core/gameplay.h"
#include "core/stagetype.h"
#include "stages/common/laser_rules.h"
#include "stages/common/themes.h"
#include "stages/practice.h"
#include "stages/stages.h"
#include "stages/talks/talks.h"

// The packages of the stage types: each folder src/stages/stageNN/ fills its type's descriptor through
// stageNN::registerPackage() (its package.cpp). A new stage type adds its row to both lists, and its music
// row to the theme table.
// clang-format off
namespace stage01 { void registerPackage(); }
namespace stage02 { void registerPackage(); }
namespace stage03 { void registerPackage(); }
namespace stage04 { void registerPackage(); }
namespace stage05 { void registerPackage(); }
namespace stage06 { void registerPackage(); }
namespace stage07 { void registerPackage(); }
namespace stage08 { void registerPackage(); }
namespace stage09 { void registerPackage(); }
namespace stage10 { void registerPackage(); }
namespace stage11 { void registerPackage(); }
namespace stage12 { void registerPackage(); }
namespace stage13 { void registerPackage(); }
namespace stage14 { void registerPackage(); }
namespace stage15 { void registerPackage(); }
namespace stage16 { void registerPackage(); }
namespace stage17 { void registerPackage(); }
namespace stage18 { void registerPackage(); }
namespace stage19 { void registerPackage(); }
namespace stage20 { void registerPackage(); }
namespace stage21 { void registerPackage(); }
namespace stage22 { void registerPackage(); }
// clang-format on

namespace {

constexpr void (*kPackages[])() = {
    &stage01::registerPackage, &stage02::registerPackage, &stage03::registerPackage,
    &stage04::registerPackage, &stage05::registerPackage, &stage06::registerPackage,
    &stage07::registerPackage, &stage08::registerPackage, &stage09::registerPackage,
    &stage10::registerPackage, &stage11::registerPackage, &stage12::registerPackage,
    &stage13::registerPackage, &stage14::registerPackage, &stage15::registerPackage,
    &stage16::registerPackage, &stage17::registerPackage, &stage18::registerPackage,
    &stage19::registerPackage, &stage20::registerPackage, &stage21::registerPackage,
    &stage22::registerPackage,
};

using enum StageMode;
using enum BackdropForm;

// The stage backgrounds.
constexpr StageBackdrop kMovie01{.form = Movie, .path = "GameData/movie/stage01.wmv", .loopMs = 4999};
constexpr StageBackdrop kMovie02{.form = Movie, .path = "GameData/movie/stage02.wmv", .loopMs = 950};
constexpr StageBackdrop kMovie03{
    .form = Movie, .path = "GameData/movie/stage03.wmv", .loopMs = 3960, .x = 32, .y = 16};
constexpr StageBackdrop kMovie04{.form = Movie, .path = "GameData/movie/stage04.wmv", .loopMs = 9999};
constexpr StageBackdrop kFlood05{.form = Flood,
                                 .path = "GameData/movie/stage05.png",
                                 .scrollStep = 1.0,
                                 .secondPath = "GameData/movie/Stage05-2.png",
                                 .secondFrame = 6612};
constexpr StageBackdrop kMovie06{
    .form = Movie, .path = "GameData/movie/stage06.wmv", .loopMs = 9999, .x = -100};
constexpr StageBackdrop kMovie07{
    .form = Movie, .path = "GameData/movie/stage07.wmv", .loopMs = 6000, .x = -200, .y = -150};
// Stage types 9 and 11 reuse a movie under a dark veil.
constexpr StageBackdrop kMovie09{
    .form = Movie, .path = "GameData/movie/stage04.wmv", .loopMs = 9999, .veil = 160};
constexpr StageBackdrop kSway10{.form = Sway, .path = "GameData/movie/stage10.png"};
constexpr StageBackdrop kMovie11{
    .form = Movie, .path = "GameData/movie/stage06.wmv", .loopMs = 9999, .x = -100, .veil = 160};
constexpr StageBackdrop kMovie12{
    .form = Movie, .path = "GameData/movie/stage12.wmv", .loopMs = 8000, .x = -100};
constexpr StageBackdrop kSway13{.form = Sway, .path = "GameData/movie/stage13.png"};
constexpr StageBackdrop kScroll14{.form = Scroll, .path = "GameData/movie/stage14.png", .scrollStep = 0.5};
constexpr StageBackdrop kChallenge{.form = Still, .path = "GameData/movie/StageB.png"};
constexpr StageBackdrop kExtraBoss{.form = Still, .path = "GameData/movie/StageB.png", .veil = 112};

// The practice slots of one stage type (a run of the practice table, which is in type order).
std::span<const PracticeBoss> practiceOf(int stageType) {
    const std::span<const PracticeBoss> all = practiceBossTable();
    std::size_t first = 0;
    while (first < all.size() && all[first].stageType != stageType) ++first;
    std::size_t last = first;
    while (last < all.size() && all[last].stageType == stageType) ++last;
    return all.subspan(first, last - first);
}

StageTraits story(const StageBackdrop* backdrop, const SpellBackdrop* spell) {
    StageTraits t;
    t.mode = Story;
    t.backdrop = backdrop;
    t.spellBackdrop = spell;
    return t;
}

// The boss challenge: its own score and bomb gauge, the second chain of effects, the ending cut frame, and
// the sets its boss is fought in (five; ten for the extra boss) with each team's quota of them.
StageTraits challenge(const StageBackdrop* backdrop, const SpellBackdrop* spell, int teamAQuota,
                      int teamBQuota) {
    StageTraits t;
    t.mode = Challenge;
    t.challengeSets = teamAQuota + teamBQuota;
    t.teamAQuota = teamAQuota;
    t.teamBQuota = teamBQuota;
    t.endingCutFrame = 3400;
    t.challengeEffects = true;
    t.backdrop = backdrop;
    t.spellBackdrop = spell;
    return t;
}

using Table = std::array<StageTypeDesc, kStageTypeCount + 1>;

Table makeTable() {
    Table t{};
    // Story stages: type 2 x area - 1 for team A, 2 x area for team B.
    t[1].traits = story(&kMovie01, &kSpellBack1);
    t[2].traits = story(&kMovie02, &kSpellBack2);
    t[3].traits = story(&kMovie03, &kSpellBack3);
    t[4].traits = story(&kMovie04, &kSpellBack4);
    t[5].traits = story(&kFlood05, &kSpellBack5);
    t[6].traits = story(&kMovie06, nullptr);
    t[7].traits = story(&kMovie07, nullptr);
    t[8].traits = story(&kMovie07, nullptr);
    // Area 3 for team B and area 4 draw the paired card backgrounds (a set for the mid-boss, one for the
    // boss).
    t[6].traits.spellBackdropPair = &kSpellPair6;
    t[7].traits.spellBackdropPair = &kSpellPair7;
    t[8].traits.spellBackdropPair = &kSpellPair8;
    t[9].traits = story(&kMovie09, &kSpellBack9);
    t[10].traits = story(&kSway10, &kSpellBack10);
    t[11].traits = story(&kMovie11, nullptr);
    // Area 6 for team A: the paired card backgrounds as well (its mid-boss set is area 3's).
    t[11].traits.spellBackdropPair = &kSpellPair11;
    t[12].traits = story(&kMovie12, &kSpellBack12);
    t[13].traits = story(&kSway13, nullptr);
    t[14].traits = story(&kScroll14, nullptr);
    t[14].package.lasers = stage::kCoreStraightLaser;
    // The final area: the stage draws its own 3-D background; the play cuts to black for the ending.
    t[15].traits = story(nullptr, nullptr);
    t[15].traits.endingCutFrame = 3400;
    t[15].traits.ending = {"ZVL1-1", "ZVL1-2", 7};
    t[16].traits = story(nullptr, &kSpellBack16);
    t[16].traits.endingCutFrame = 3400;
    t[16].traits.challengeEffects = true;
    t[16].traits.spellBackdropBossOnly = true;
    t[16].traits.ending = {"ZVL2-1", "ZVL2-2", 8};
    // Area 2 forces its slow movement on its practice runs too.
    t[3].traits.practiceSlowRule = true;
    t[4].traits.practiceSlowRule = true;
    for (int type = 1; type <= 16; ++type) t[type].traits.talks = storyTalks(type);
    // The boss challenge: five bosses and the extra boss.
    t[17].traits = challenge(&kChallenge, &kSpellBackBKI, 3, 2);
    t[18].traits = challenge(&kChallenge, &kSpellBackBP, 2, 3);
    t[19].traits = challenge(&kChallenge, nullptr, 2, 3);
    t[19].traits.lastPhaseTimerHolds = true;
    t[20].traits = challenge(&kChallenge, &kSpellBackBKU, 3, 2);
    t[21].traits = challenge(&kChallenge, &kSpellBackBS, 2, 3);
    t[22].traits = challenge(&kExtraBoss, nullptr, 5, 5);
    t[22].traits.talks = extraBossTalks();
    for (int type = 1; type <= kStageTypeCount; ++type) {
        t[type].traits.music = stage::themesOf(type);
        t[type].practice = practiceOf(type);
    }
    return t;
}

}  // namespace

std::span<const StageTypeDesc> stageTypeTable() {
    static const Table table = makeTable();
    return table;
}

void registerStageTypes() {
    for (void (*registerPackage)() : kPackages) registerPackage();
}
