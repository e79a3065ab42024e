// Gameplay frames drawn by the real GL backend (SDL's offscreen driver), compared with the pictures in
// tests/draw/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the field with the HUD, a boss with its aura,
// ripple and life bar, bullets of several layouts, spell-card backgrounds, and a play of the test stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/background.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/gameplaytalk.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "effects/effect_env.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "frame/startup.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "stages/common/challenge_backgrounds.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"
#include "support/tempgame.h"
#include "support/test_pictures.h"
#include "support/teststage.h"

namespace {

using Pixels = kit::gl::Pixels;

// A ring of the given thickness (fraction of the radius) with spokes, so its turn shows.
std::vector<std::uint8_t> ring(int size, int r, int g, int b, double thickness) {
    return picture(size, size, [=](int x, int y) {
        const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double angle = std::atan2(dy, dx);
        const bool band = d < 1 && d > 1 - thickness;
        const bool spoke = d < 1 && std::fabs(std::sin(angle * 3)) < 0.06;
        return (band || spoke) ? Rgba{r, g, b, 255} : Rgba{0, 0, 0, 0};
    });
}
// A sheet of square cells, each a disc of its own hue with a mark on its right: cell (column, row).
std::vector<std::uint8_t> sheet(int cell, int columns, int rows) {
    return picture(cell * columns, cell * rows, [=](int x, int y) {
        const int c = x / cell, r = y / cell;
        const double dx = (x % cell + 0.5) / cell * 2 - 1, dy = (y % cell + 0.5) / cell * 2 - 1;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d >= 0.8) return Rgba{0, 0, 0, 0};
        if (dx > 0.4 && std::fabs(dy) < 0.15) return Rgba{255, 255, 255, 255};
        return Rgba{60 + 60 * c, 80 + 40 * r, 255 - 50 * c, 255};
    });
}
// A vertical gradient from top to bottom colour.
std::vector<std::uint8_t> gradient(int w, int h, Rgba top, Rgba bottom) {
    return picture(w, h, [=](int, int y) {
        const double t = double(y) / (h - 1);
        return Rgba{int(top.r + (bottom.r - top.r) * t), int(top.g + (bottom.g - top.g) * t),
                    int(top.b + (bottom.b - top.b) * t), 255};
    });
}

class DrawRender : public ::testing::Test {
  protected:
    void SetUp() override {
        gl = startOffscreenGl();
        ASSERT_TRUE(gl) << "no GL context on the offscreen driver";
        colorWhite = PackScreenColour(254, 254, 254);
        colorBlack = PackScreenColour(0, 0, 0);
        colorGray = PackScreenColour(128, 128, 128);
        colorBlue = PackScreenColour(0, 0, 255);
        colorYellow = PackScreenColour(255, 255, 0);
        colorLightGreen = PackScreenColour(128, 255, 128);
        pictureManager.pictures = NameRegistry{};
        gameManager.fonts.clear();
        for (const char* key : {"SCOREFONT", "FRAMEFONT", "CSTFONT", "CSSFONT", "BOSSNAMEFONT", "TIMERFONT",
                                "TIMERFONTF", "FPSFONT", "PAUSEFONT", "TALKFONT"})
            gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 14, 4, 18, -1, -1, 0), key);
        bindEffectEnvToGame();
        registerGenericEffects();
        clearStageRoles();
        resetPlayObjects();
        resetGameplayDraw();
        pauseManager.paused = pauseManager.stopped = false;
        talkManager.talking = false;
        statusManager.practice = statusManager.replaying = false;
        shaderEffectsOn = true;
        gameManager.fpsAverage = 0.0;  // no frame-rate text: the frames are not paced here
        seedRandom(4357);

        game.writeFile("GAMEDATA/shader/Ripple.pso", std::string("ripple"));
        rippleShader = LoadCompiledPixelShader("GAMEDATA//shader//Ripple.pso");
        for (int d = 0; d < 4; ++d) {
            ScreenShaderVertex& v = rippleVertices[d];
            v.x = v.y = v.z = 0.0f;
            v.rhw = 1.0f;
            v.diffuse = PackByteColour(255, 255, 255, 255);
            v.specular = PackByteColour(0, 0, 0, 0);
            v.u = v.su = static_cast<float>(d % 2);
            v.v = v.sv = static_cast<float>(d / 2);
        }
        hud();
    }
    void TearDown() override {
        if (gl) {
            resetPlayObjects();
            clearStageRoles();
            ShutDownKit();
        }
        UseHeadlessBackend();
    }

    // Writes the picture into the game folder and registers it under key.
    int add(const std::string& key, const std::vector<std::uint8_t>& png) {
        const std::string path = "GAMEDATA/img/test/" + key + ".png";
        game.writeFile(path, png);
        const int h = LoadImageFile(path.c_str(), 0);
        pictureManager.addHandle(h, key);
        return h;
    }
    void file(const std::string& path, const std::vector<std::uint8_t>& png) { game.writeFile(path, png); }

    // The panel: a frame with the field cut out, its line, the life and bomb strips and the point picture.
    void hud() {
        StatusManager& s = statusManager;
        s.frameImage = add("FRAMEIMG", picture(640, 480, [](int x, int y) {
                               if (x >= 32 && x < 416 && y >= 16 && y < 464) return Rgba{0, 0, 0, 0};
                               return Rgba{30 + (x + y) % 24, 24, 60, 255};
                           }));
        s.lineImage = add("STGLINE", picture(224, 2, [](int, int) { return Rgba{255, 255, 255, 255}; }));
        s.lifeMarkImage = add("HEART", picture(150, 15, [](int x, int y) {
                                  return std::abs(x % 15 - 7) + std::abs(y - 7) < 7 ? Rgba{255, 80, 160, 255}
                                                                                    : Rgba{0, 0, 0, 0};
                              }));
        s.bombMarkImage = add("STAR", picture(160, 15, [](int x, int y) {
                                  return std::abs(x % 16 - 8) + std::abs(y - 7) < 6 ? Rgba{120, 255, 120, 255}
                                                                                    : Rgba{0, 0, 0, 0};
                              }));
        s.pointImage = add("POINT", disc(16, 16, 120, 120, 255));
        add("ITEMUP", sheet(12, 3, 1));
    }

    void player(double x, double y, bool slow) {
        PlayerManager& p = playerManager;
        const int ship = add("SHIP", sheet(30, 5, 3));  // cells are 30 x 51: the disc rows straddle them
        p.setBodySheets(ship, ship);
        p.sprite[0] = add("MARK0", ring(64, 255, 60, 60, 0.15));
        p.sprite[1] = add("MARK1", ring(48, 60, 160, 255, 0.2));
        p.sprite[2] = p.sprite[3] = add("OPTION", disc(16, 16, 255, 200, 80));
        p.x = x;
        p.y = y;
        p.slow = slow;
        p.visible = p.hittable = true;
        p.dying = p.invincible = p.bombing = p.hit = false;
        p.markerFrame = p.blinkFrame = 0;
    }

    void bossPictures() {
        add("RIPPLEAURA", disc(160, 160, 255, 255, 255));
        add("MAGICCIRCLE", ring(256, 200, 120, 255, 0.08));
        add("LIFECIRCLE", ring(160, 255, 255, 255, 0.05));
        add("AURA1", picture(26, 60, [](int x, int) {
                return Rgba{255, 255, 255, 255 - std::abs(x - 13) * 19};
            }));
        add("AURA2", disc(32, 32, 255, 255, 255));
        add("EMARKER", picture(48, 12, [](int x, int) {
                return Rgba{255, 90, 90, 255 - std::abs(x - 24) * 10};
            }));
    }
    void boss(double x, double y) {
        bossPictures();
        add("LUMBRIDOT", sheet(86, 4, 5));
        BossManager& b = bossManager;
        b.spawn(3, 3, pictureManager.getHandle("LUMBRIDOT"), "BOSS", "Lumbri");
        b.present = true;
        b.x = x;
        b.y = y;
        b.spriteFrame = b.animStep = b.poseFrames = b.leftFrames = b.rightFrames = 0;  // kept by spawn
        b.setLifeBar(106, 40, 20, 250, 67, 1);
        b.declarePhase(false, 800, 42, 18.5, 25.0, 1, 0);
        b.hp = 500;
        b.frameInSecond = 31;
    }

    // n gameplay draws on a cleared screen; the last one stays in the frame.
    void draw(int n) {
        for (int i = 0; i < n; ++i) {
            EraseDrawTarget();
            gameManager.drawGameplay();
        }
    }
    void expectGolden(const std::string& name, int x, int y, int w, int h) {
        expectGoldenFrame(*gl, "tests/draw/golden", name, x, y, w, h);
    }

    TempGame game{false};
    GlBackend* gl = nullptr;
};

TEST_F(DrawRender, FieldWithTheHud) {
    file("GameData/movie/stage10.png", gradient(384, 560, {40, 60, 120, 255}, {120, 40, 90, 255}));
    stageManager.stageType = 10;
    stageManager.stageFrame = 1;
    StatusManager& s = statusManager;
    s.score = 1234567;
    s.hiScore = 98765432;
    s.lives = 4;
    s.bombs = 3;
    s.graze = 321;
    s.maxPointValue = 10000;
    player(224, 400, true);
    const int zako = add("ZAKO", disc(32, 32, 255, 120, 60));
    for (int i = 0; i < 3; ++i)
        zakoManager.addZako(120 + 90 * i, 120 + 20 * i, zako, 0, 0, 0, 0, 0, "NORMAL");
    const int rice = add("RICE", disc(12, 20, 255, 255, 255));
    shotManager.addBulletRing({.brightR = 255,
                               .brightG = 90,
                               .brightB = 90,
                               .image = rice,
                               .count = 12,
                               .angleStep = 30,
                               .x = 224,
                               .y = 200,
                               .speed = 0,
                               .angle = 10,
                               .spawnRadius = 60});
    const int score = add("SCOREITEM", disc(16, 16, 80, 160, 255));
    const int pointItem = add("POINTITEM", disc(15, 15, 255, 255, 120));
    itemManager.addItem(300, 300, 0, 90, 0, 10, ItemScore, score);
    itemManager.addItem(150, 320, 0, 90, 0, 10, ItemPoint, pointItem);
    itemManager.addItem(260, 4, 0, 90, 0, 10, ItemScore, score);  // above the field: its marker shows
    const int pshot = add("PSHOT", picture(8, 24, [](int, int y) {
                              return Rgba{160, 255, 200, 255 - y * 8};
                          }));
    playerShotManager.addShot(false, 1, pshot, 214, 360, 10, 4.71238898, 8, "NORMAL");
    playerShotManager.addShot(true, 1, pshot, 234, 350, 10, 4.6, 8, "NORMAL");
    draw(3);
    expectGolden("field_with_hud", 0, 0, 640, 480);
}

TEST_F(DrawRender, BossWithAuraRippleAndLifeBar) {
    file("GameData/movie/StageB.png", stripes(384, 448, {50, 70, 110, 255}, {70, 90, 140, 255}, 24));
    stageManager.stageType = 17;
    stageManager.stageFrame = 1;
    player(300, 420, false);
    boss(200, 150);
    draw(40);
    expectGolden("boss_aura_lifebar", 0, 0, 448, 480);
}

TEST_F(DrawRender, BulletsOfEveryLayout) {
    stageManager.stageType = 9;  // its movie is missing: only the veil over the field
    player(224, 440, false);
    playerManager.visible = false;
    const int rice = add("RICE", disc(12, 20, 255, 255, 255));
    const int sheetBullet = add(
        "SHEETB", picture(16, 12, [](int x, int y) {
            return Rgba{255, 160 + y * 8, 60 + x * 10, (x - 8) * (x - 8) + (y - 6) * (y - 6) < 36 ? 255 : 0};
        }));
    const int sheetAnim = add("SHEETANIM", sheet(28, 3, 1));
    const int skull = add("SKULLR", sheet(32, 1, 1));
    const int hito = add("HITOO", sheet(22, 3, 1));
    const int gear = add("GEARR", sheet(128, 3, 1));
    const int fire = add("FIRER", sheet(30, 3, 1));
    const int strip = add("STRIP5", sheet(32, 5, 1));
    auto put = [](BulletParams p, double x, double y) {
        p.x = x;
        p.y = y;
        shotManager.addBullet(p);
    };
    // Plain turned pictures with tints, additive and alpha, scaled.
    for (int i = 0; i < 6; ++i)
        put({.brightR = 255 - 40 * i,
             .brightG = 80 + 30 * i,
             .brightB = 120,
             .image = rice,
             .angle = 30.0 * i},
            70 + 50 * i, 60);
    put({.image = rice, .additive = true, .blendValue = 160, .angle = 90}, 70, 120);
    put({.image = rice, .scaled = true, .angle = 45, .scale = 2.0}, 130, 120);
    put({.image = rice, .blendValue = 96, .angle = 0}, 190, 120);
    // Sheet pictures about their pivot, still and animated.
    put({.image = sheetBullet, .sheetSprite = true, .angle = 60}, 70, 190);
    put({.image = sheetAnim, .sheetSprite = true, .animated = true}, 130, 190);
    // Upright skulls, animated cells of each family, spinning.
    put({.image = skull, .angle = 120}, 190, 190);
    put({.image = hito, .animated = true, .angle = 90}, 250, 190);
    put({.image = gear, .animated = true}, 120, 300);
    put({.image = fire, .animated = true, .angle = 200}, 250, 300);
    put({.image = strip, .animated = true}, 330, 300);
    put({.image = rice, .spinSprite = true, .spinSpeed = 25}, 330, 190);
    draw(10);
    // A fresh bullet still fading in.
    put({.image = rice, .angle = 90}, 330, 400);
    draw(1);
    expectGolden("bullet_layouts", 32, 16, 384, 448);
}

// Two card backgrounds drawn by the core: tiles and a swinging layer under blend 11, and the diagonal drift
// of the multiply and additive layers over a scrolling base.
TEST_F(DrawRender, SpellCardBackgrounds) {
    const std::string dir = "GAMEDATA/img/back/spell/";
    file(dir + "back12-1.png", gradient(384, 448, {90, 40, 40, 255}, {40, 40, 110, 255}));
    file(dir + "back12-2.png", picture(300, 300, [](int x, int y) {
             const bool grid = x % 50 < 6 || y % 50 < 6;
             return grid ? Rgba{255, 255, 255, 200} : Rgba{140, 140, 140, 120};
         }));
    file(dir + "back12-3.png", ring(360, 255, 230, 120, 0.1));
    file(dir + "BackBKU-1.png", stripes(384, 256, {30, 60, 90, 255}, {60, 100, 140, 255}, 32));
    file(dir + "BackBKU-2.png", disc(200, 200, 255, 200, 90));
    file(dir + "BackBKU-3.png", ring(300, 120, 255, 160, 0.3));
    struct Card {
        int type;
        const char* golden;
    };
    for (const Card c : {Card{12, "spell_background_12"}, Card{20, "spell_background_20"}}) {
        SCOPED_TRACE(c.type);
        stageManager.stageType = c.type;
        stageManager.stageFrame = 2;  // no stage picture: the card background stands alone
        BossManager& b = bossManager;
        b.spawn(3, 1, 0, "BOSS", " ");
        b.present = b.isSpell = true;
        b.x = -200;  // off the field: no ripple, no marker in the crop
        for (int i = 0; i < 40; ++i) {
            EraseDrawTarget();
            drawSpellBackground();
        }
        expectGolden(c.golden, 32, 16, 384, 448);
    }
}

// The boss challenge's own card backgrounds: type 19's turning rings under the tile wave (and its curtains
// closing on phase 5's field), type 22's scrolling strip under the pulsing turned layer.
TEST_F(DrawRender, ChallengeCardBackgrounds) {
    const std::string dir = "GAMEDATA/img/back/spell/";
    file(dir + "backBN-1.png", gradient(384, 448, {40, 30, 70, 255}, {20, 60, 90, 255}));
    file(dir + "backBN-2.png", ring(360, 200, 160, 255, 0.15));
    file(dir + "backBN-3.png", ring(240, 255, 220, 120, 0.2));
    file(dir + "backEX-1.png", gradient(384, 448, {60, 20, 20, 255}, {20, 20, 60, 255}));
    file(dir + "backEX-2.png", stripes(384, 600, {255, 255, 255, 255}, {120, 160, 200, 255}, 40));
    file(dir + "backEX-3.png", ring(300, 255, 120, 200, 0.25));
    struct Card {
        void (*draw)();
        int phasesLeft;
        int frames;
        const char* golden;
    };
    const Card cards[] = {{&stage::spellBackground19, 7, 43, "spell_background_19"},
                          {&stage::spellBackground19, 5, 121, "spell_background_19_curtains"},
                          {&stage::spellBackground22, 3, 70, "spell_background_22"}};
    for (const Card& c : cards) {
        SCOPED_TRACE(c.golden);
        stageManager.stageFrame = 2;
        BossManager& b = bossManager;
        b.spawn(8, 5, 0, "BOSS", " ");
        b.phasesLeft = c.phasesLeft;
        b.present = b.isSpell = true;
        b.x = -200;
        for (int i = 0; i < c.frames; ++i) {
            EraseDrawTarget();
            c.draw();
        }
        expectGolden(c.golden, 32, 16, 384, 448);
    }
    bossManager.spawn(0, 0, 0, " ", " ");
}

// A play of the test stage through the real program frame: the waves, then the boss with its aura and life
// bar over the field, the HUD beside it.
TEST_F(DrawRender, PlayOfTheTestStage) {
    game.makeFolder("SAVEDATA");
    game.makeFolder("Replay");
    file("GameData/movie/stage10.png", stripes(384, 560, {30, 50, 80, 255}, {45, 70, 105, 255}, 40));
    player(224, 400, false);
    add("TESTSTAGEBULLET", disc(14, 14, 255, 120, 200));
    add("TESTSTAGEZAKO", disc(30, 30, 120, 255, 160));
    bossPictures();
    add("TESTSTAGEBOSS", sheet(86, 4, 5));
    joinGameplayHooks();
    joinDrawHooks();
    clearTestBossEvents();
    testStageOptions = TestStageOptions{};
    installTestStage(10);
    bootSetup();
    playerManager.setTeam(false, false);
    stageManager.stageType = 10;
    stageManager.lap2 = false;
    statusManager.practice = statusManager.replaying = false;
    gameManager.programState = StateSessionInit;
    inputManager.update();
    runFrame();  // the play start
    ASSERT_EQ(gameManager.programState, StateGameplay);
    PlayerManager& p = playerManager;
    const int ship = pictureManager.getHandle("SHIP");
    p.setBodySheets(ship, ship);
    p.sprite[2] = p.sprite[3] = pictureManager.getHandle("OPTION");
    seedRandom(20261213);     // the recording's seed comes from the wall clock
    statusManager.lives = 9;  // the player stands still: keep the play going to the boss
    for (int i = 0; i < 420; ++i) {
        EraseDrawTarget();
        inputManager.update();
        runFrame();
    }
    ASSERT_TRUE(bossManager.present);
    expectGolden("teststage_play", 0, 0, 640, 480);
    gameManager.programState = StateFrontEnd;
    inputManager.stopReplay();
}

}  // namespace
