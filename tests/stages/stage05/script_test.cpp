// Stage type 5's timeline, run on its own: every spawn with its frame, wave count, kind and position, the
// jumps of the held waves, the trip wires of both laps, the cannons, the flash and the boss's entry.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stage05_fixture.h"

namespace {

struct Spawned {
    int frame, count;  // stage frame and wave counter of the call that spawned it
    std::string kind;
    int x, y, variant;
    bool operator==(const Spawned&) const = default;
};

class Stage05Script : public Stage05Test {
  protected:
    struct Log {
        std::vector<Spawned> enemies;
        std::vector<std::pair<int, double>> cannons;  // frame, side
        std::vector<int> framesRun;
        std::map<int, std::vector<std::tuple<double, double, double, int>>>
            wires;  // frame: head x, y, angle, n
        std::vector<std::pair<int, std::string>> bosses;
    };

    // Runs the script alone, frame by frame, up to stage frame `last`: the enemies stand still and are
    // removed when the script waits for an empty field, the mid-bosses fall when it waits for them, talks
    // end at once.
    Log runScript(int last) {
        Log log;
        int guard = 0;
        while (stageManager.stageFrame <= last && guard++ < 20000) {
            const int f = stageManager.stageFrame;
            const int c = stageManager.waveCounter;
            if (log.framesRun.empty() || log.framesRun.back() != f) log.framesRun.push_back(f);
            const int zakos = zakoManager.liveZakos;
            const int lasers = shotManager.liveLasers;
            const int effects = static_cast<int>(effectManager.records().size());
            const std::string kind = bossManager.kind;
            bossManager.kind.clear();
            stage05::stageScript();
            if (bossManager.kind.empty()) {
                bossManager.kind = kind;
            } else {
                log.bosses.emplace_back(f, bossManager.kind);
            }
            for (int i = zakos; i < zakoManager.liveZakos; ++i) {
                const Zako& z = zakoManager.zakos[i];
                log.enemies.push_back({f, c, z.kind, static_cast<int>(z.x), static_cast<int>(z.y), z.param1});
            }
            for (int i = lasers; i < shotManager.liveLasers; ++i) {
                const Laser& l = shotManager.laser(i);
                log.wires[f].emplace_back(l.segments[0].x, l.segments[0].y, l.angle / kDegToRad,
                                          l.segmentCount);
            }
            for (int i = effects; i < static_cast<int>(effectManager.records().size()); ++i) {
                const Effect& e = effectManager.records()[i];
                if (e.key == "TUIBI") log.cannons.emplace_back(f, e.doubleParam);
            }
            // A hold outside a wave is a wait or a talk: let it pass on the next frame.
            if (stageManager.hold && stageManager.waveCounter == 0) {
                zakoManager.clear();
                bossManager.defeated = true;
                talkManager.talking = false;
            }
        }
        return log;
    }
};

TEST_F(Stage05Script, WavesComeWhenTheTimelineSays) {
    startQuiet();
    const Log log = runScript(6000);
    std::vector<Spawned> expected;
    auto add = [&](int f, int c, const char* kind, int x, int y, int v) {
        expected.push_back({f, c, kind, x, y, v});
    };
    // Four gunners from the left, four from the right from the third on.
    for (int c : {0, 45, 90, 135}) {
        add(250, c, "GUN", 32, 0, 0);
        if (c >= 90) add(250, c, "GUN", 416, 0, 1);
    }
    add(250, 180, "GUN", 416, 0, 1);
    add(250, 225, "GUN", 416, 0, 1);
    add(1200, 0, "LASERMEKA", 32, 16, 0);
    add(1200, 0, "LASERMEKA", 448, 16, 1);
    add(1460, 0, "LASERMEKA", 32, 16, 0);
    add(2060, 0, "LASERMEKA", 448, 16, 1);
    for (int c = 0; c <= 300; c += 30) add(2580, c, "GUN", 32, 0, 0);
    for (int c = 0; c < 600; c += 60) {
        add(3800, c, "GUN", 32, 0, 0);
        add(3800, c, "GUN", 416, 0, 1);
        if (c == 300) add(3800, c, "LASERMEKA", 448, 16, 1);
    }
    for (int c = 0; c < 600; c += 45) {
        add(4280, c, "WALLS", 0, 432, 0);
        add(4280, c, "WALLS", 448, 48, 1);
    }
    add(5520, 0, "LASERMEKA", 32, 16, 0);
    add(5520, 0, "LASERMEKA", 448, 16, 1);
    for (int c = 0; c < 300; c += 30)
        add(5640, c, "WALLS", c < 150 ? 448 : 0, c < 150 ? 48 : 432, c < 150 ? 1 : 0);
    EXPECT_EQ(log.enemies, expected);

    using Cannon = std::pair<int, double>;
    EXPECT_EQ(log.cannons, (std::vector<Cannon>{
                               {320, 0}, {1270, 1}, {1780, 0}, {2460, 2}, {2460, 3}, {4600, 0}, {5520, 1}}));
    using Boss = std::pair<int, std::string>;
    EXPECT_EQ(log.bosses, (std::vector<Boss>{{120, "MIDDLE1"}, {3440, "MIDDLE2"}}));
    // The held waves jump past the frames after them; the second mid-boss's wait jumps to 3571.
    auto ran = [&](int f) {
        return std::find(log.framesRun.begin(), log.framesRun.end(), f) != log.framesRun.end();
    };
    EXPECT_TRUE(ran(311));
    EXPECT_FALSE(ran(251));
    EXPECT_FALSE(ran(310));
    EXPECT_TRUE(ran(2881));
    EXPECT_FALSE(ran(2581));
    EXPECT_FALSE(ran(2880));
    EXPECT_TRUE(ran(3571));
    EXPECT_FALSE(ran(3451));
    EXPECT_FALSE(ran(3570));
    EXPECT_TRUE(ran(5941));
    EXPECT_FALSE(ran(5940));
    EXPECT_TRUE(ran(4281));
}

TEST_F(Stage05Script, TripWiresByLap) {
    using Wire = std::tuple<double, double, double, int>;
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        const Log log = runScript(4100);
        std::vector<Wire> vertical, horizontal;
        for (double x : lap2 ? std::vector<double>{109, 186, 263, 340} : std::vector<double>{160, 288})
            vertical.emplace_back(x, -2, 270, 170);
        if (lap2) {
            for (int i = 0; i < 4; ++i) horizontal.emplace_back(32, 105.6 + 89.6 * i, 180, 142);
        } else {
            horizontal = {{32, 165, 180, 142}, {32, 314, 180, 142}};
        }
        ASSERT_EQ(log.wires.size(), 2u);
        auto near = [](const std::vector<Wire>& a, const std::vector<Wire>& b) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (std::abs(std::get<0>(a[i]) - std::get<0>(b[i])) > 1e-9 ||
                    std::abs(std::get<1>(a[i]) - std::get<1>(b[i])) > 1e-9 ||
                    std::abs(std::get<2>(a[i]) - std::get<2>(b[i])) > 1e-9 ||
                    std::get<3>(a[i]) != std::get<3>(b[i]))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(near(log.wires.at(3690), vertical)) << lap2;
        EXPECT_TRUE(near(log.wires.at(4040), horizontal)) << lap2;
        const Laser& l = shotManager.laser(0);
        EXPECT_EQ(l.kind, "SENSOR");
        EXPECT_TRUE(l.uncancellable);
        EXPECT_FALSE(l.grazeable);
        EXPECT_EQ(l.segments[0].halfWidth, 2.0);
    }
}

TEST_F(Stage05Script, FlashThenTheBossWithItsTalk) {
    startQuiet();
    // Straight to the end of the last wave's wait.
    stageManager.stageFrame = 6520;
    shotManager.addBullet({.x = 100, .y = 100});
    const int before = itemManager.liveItems;
    zakoManager.addZako(10, 10, 0, 0, 0, 0, 0, 0, "GUN");
    stage05::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 6520);  // waits for the field
    zakoManager.clear();
    stage05::stageScript();
    stage05::stageScript();  // 6521: the bullets turn into items
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, before + 1);
    while (stageManager.stageFrame < 6611) stage05::stageScript();
    EXPECT_TRUE(stageManager.backgroundSwitched);
    EXPECT_EQ(countEffects("FLUSH"), 1);
    shotManager.addBullet({.x = 100, .y = 100});
    while (stageManager.stageFrame < 6801) stage05::stageScript();
    // The boss comes without clearing the field, present at once, the talk started.
    expectSpawned("BOSS", 5, 3, "Ripplan Kalvo");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    EXPECT_EQ(shotManager.liveBullets, 1);
}

TEST_F(Stage05Script, ClearPaysTheBonusThenLeavesWithTheBossThemeFading) {
    startQuiet();
    statusManager.lives = 3;
    statusManager.bombs = 2;
    statusManager.score = 1000;
    stageManager.stageFrame = 7020;
    stage05::stageScript();
    EXPECT_EQ(statusManager.score, 1000u + 20000000u + 2000000u);
    EXPECT_EQ(countEffects("STAGECLEAR"), 1);
    stageManager.stageFrame = 7140;
    h->registerSounds({"SHOT"});  // writes a stand-in sound file the channels can play
    for (int c = 0; c < 3; ++c) {
        soundManager.bgmHandle[c] = OpenSoundFile("GAMEDATA/stand-in.wav", 3, -1);
        StartSound(soundManager.bgmHandle[c], 3, 0);
    }
    stage05::stageScript();
    EXPECT_EQ(countEffects("FADEOUT"), 1);
    // Channels 0 and 2 stop at once; only the boss theme fades.
    EXPECT_EQ(IsSoundPlaying(soundManager.bgmHandle[0]), 0);
    EXPECT_EQ(IsSoundPlaying(soundManager.bgmHandle[1]), 1);
    EXPECT_EQ(IsSoundPlaying(soundManager.bgmHandle[2]), 0);
    EXPECT_EQ(stageManager.stageFrame, 7140);
    for (int n = 0; n < 119; ++n) stage05::stageScript();
    EXPECT_TRUE(h->inGameplay());
    stage05::stageScript();  // count 120: the saves, the front end
    EXPECT_EQ(h->saveInt(savefile::kFlags, 4), 1);
}

}  // namespace
