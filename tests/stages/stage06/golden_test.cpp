// Frames drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one colour per key,
// compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): stage type 6's opening waves of
// diving rabbits with their bouncing bullets; the key-trap card over the boss's card background while the
// player holds left (the left column of orbs lit and firing); and the card backgrounds of stage types 7
// and 8.
#include <gtest/gtest.h>

#include <string>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "kit/gl/pixels.h"
#include "stages/stage06/stage06.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"USARED", 480, 32, 32, 230, 70, 70, false},        {"USABLUE", 480, 32, 32, 70, 110, 240, false},
    {"SYOUDANB", 16, 16, 16, 80, 120, 255, false},      {"KOORIDANG", 16, 16, 16, 80, 230, 120, false},
    {"LUNESSADOT", 344, 344, 86, 200, 200, 230, false}, {"OODAMAG", 32, 32, 32, 60, 220, 60, false},
    {"OODAMAR", 32, 32, 32, 255, 60, 60, false},        {"HITOO", 16, 16, 16, 255, 160, 40, false},
    {"KOMEDANPU", 16, 16, 16, 190, 80, 230, false},
};

class Stage06Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(6, &stage06::registerPackage, kSprites); }
    void TearDown() override {
        inputManager.padHold[inputManager.rowSlot[RowLeft]] = 0;
        StageGoldenTest::TearDown();
    }

    // The card pictures of a stage type's set, opaque (the layers are drawn without the pictures' own
    // transparency): a dark base with a grid of lighter discs, then layers of dim discs on black (black adds
    // nothing) or, for the multiplied layers, on white (white keeps what lies below).
    void cardPictures(const char* stem, int from, int to, int multiplied = 0) {
        struct Look {
            std::uint8_t r, g, b;
            int cell;
        };
        static constexpr Look kLooks[3] = {{40, 48, 110, 128}, {90, 50, 10, 96}, {10, 60, 90, 64}};
        for (int n = from; n <= to; ++n) {
            const Look& l = kLooks[(n - from) % 3];
            const bool base = n == from, multiply = n == multiplied;
            kit::gl::Pixels p{512, 512, {}};
            for (int y = 0; y < 512; ++y)
                for (int x = 0; x < 512; ++x) {
                    const double dx = (x % l.cell + 0.5) / l.cell * 2 - 1,
                                 dy = (y % l.cell + 0.5) / l.cell * 2 - 1;
                    const bool in = dx * dx + dy * dy < 0.5;
                    const std::uint8_t back = multiply ? 255 : base ? 16 : 0;
                    p.rgba.insert(p.rgba.end(), {in ? l.r : back, in ? l.g : back, in ? l.b : back, 255});
                }
            game_.writeFile(std::string("GAMEDATA/img/back/spell/") + stem + "-" + std::to_string(n) + ".png",
                            kit::gl::encodePng(p));
        }
    }
    static int countOf(const char* key) {
        const int image = pictureManager.getHandle(key);
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i) n += shotManager.bullet(i).image == image ? 1 : 0;
        return n;
    }
    // A boss in a spell card, standing at (224, 136), with no battle of its own running.
    static void cardBoss(const char* kind) {
        bossManager.spawn(1, 1, 0, kind, "Boss");
        bossManager.present = true;
        bossManager.isSpell = true;
        bossManager.x = 224.0;
        bossManager.y = 136.0;
        stageManager.hold = true;
    }
};

TEST_F(Stage06Golden, OpeningWavesOfDivingRabbits) {
    steps(250);
    EXPECT_GT(zakoManager.liveZakos, 3);
    EXPECT_GT(shotManager.liveBullets, 3);
    expectGolden("06_wave_reflect");
}

TEST_F(Stage06Golden, KeyTrapCardWhileThePlayerHoldsLeft) {
    cardPictures("back6", 1, 3);
    placeBoss({.name = "Evermoor Lunessa",
               .picture = "LUNESSADOT",
               .phasesLeft = 5,
               .spells = 3,
               .stageFrame = 3100});
    // Left held from the orbs' first watching frame on.
    runToAttackFrame(150);
    inputManager.padHold[inputManager.rowSlot[RowLeft]] = 1;
    runToAttackFrame(250);
    EXPECT_EQ(countOf("HITOO"), 13);  // one shot from each lit orb
    expectGolden("06_card_key_trap");
}

TEST_F(Stage06Golden, CardBackgroundsOfTypesSevenAndEight) {
    struct Case {
        int type;
        const char* kind;
        const char* stem;
        int from, to, multiplied;
        double r, s;
        const char* golden;
    };
    const Case cases[] = {
        {7, "BOSS", "back7", 4, 6, 0, 0.0, 200.0, "07_card_background_boss"},
        {8, "MIDDLE", "back8", 1, 3, 2, 0.9, 150.0, "08_card_background_mid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        stageManager.stageType = c.type;
        cardPictures(c.stem, c.from, c.to, c.multiplied);
        cardBoss(c.kind);
        step();  // loads the set
        bossManager.backgroundWork[0] = c.r;
        bossManager.backgroundWork[1] = c.s;
        step();
        expectGolden(c.golden);
    }
}

}  // namespace
