#pragma once
// The fixture of a stage type's tests: its package registered, a play of it on the headless harness, and
// helpers that run its role functions on single records, its boss through its phases, its timeline alone and
// its cards in spell practice. A stage type's own fixture derives from it and keeps only what is its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "stages/practice.h"
#include "stages/stages.h"
#include "support/playharness.h"

// What a stage type's fixture needs to know of it.
struct StageUnderTest {
    int stageType;
    void (*registerPackage)();
    void (*stageScript)();
    void (*bossBattle)(BossManager&);
    // The boss as the stage spawns it.
    int bossPhases, bossSpells;
    const char* bossName;
};

// One card of a stage type's spell-practice table: its slot (from 0), the lap and overdrive flags it is
// started with (the overdrive card with the lap-2 flag), its record and its name as it declares it.
struct PracticeCard {
    int slot0;
    bool lap2, overdrive;
    int record;  // attempts at 2k in SAVEDATA\SpellsSP.svd
    const char* name;
};

// The test name of a practice card: "Lap1Card3", "Lap2Card5", or the extra card under its own label.
inline std::string practiceCardName(const PracticeCard& c, const char* extraLabel) {
    return std::string(c.overdrive ? extraLabel
                       : c.lap2    ? "Lap2"
                                   : "Lap1") +
           "Card" + std::to_string(c.slot0 + 1);
}
// As a parameter name, for the challenges' practice-only card and for the story's overdrive card.
inline std::string practiceOnlyCardName(const ::testing::TestParamInfo<PracticeCard>& i) {
    return practiceCardName(i.param, "PracticeOnly");
}
inline std::string overdriveCardName(const ::testing::TestParamInfo<PracticeCard>& i) {
    return practiceCardName(i.param, "Overdrive");
}

// How a spell-practice run is flown where the default cannot end its card: the rows of each frame (by
// default shoot and follow the boss's x), what a test watches before each frame, and the frames the run may
// take.
struct PracticeFlight {
    std::function<Rows(int frame)> pilot;
    std::function<void()> watch;
    int frameLimit = 12000;
};

// A small enemy of the timeline as it was spawned, with the stage frame and wave counter of the call.
struct Spawned {
    int frame;
    int counter;
    Zako z;
};

// A gameplay trace hook that keeps the ship untouchable from the start of every gameplay update, so that a
// recording and its playback (four updates a frame when fast-forwarded) see the same play.
inline void untouchableShip(const char* step) {
    if (std::strcmp(step, "gauge") == 0) {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
    }
}

class StageTypeTest : public ::testing::Test {
  protected:
    explicit StageTypeTest(const StageUnderTest& stage) : stage_(stage) {}

    void SetUp() override {
        clearStageRoles();
        stage_.registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        gameplayDrawHook = nullptr;
        gameplayTraceHook = nullptr;
        programHooks.drawFps = nullptr;
        releaseRows();
        statusManager.practice = false;
        stageManager.overdrive = false;
        playerManager.setNoSlow(false);
        playerManager.setForceSlow(false);
        playerManager.setInvertSlow(false);
        h.reset();
        clearStageRoles();
    }

    // The game's own draw after every update (the HUD, the boss's aura and objects draw; some draw random
    // numbers), with the bosses' sheets, the aura pictures and the stage's own `pictures` present.
    void useRealDraw(std::initializer_list<const char*> bossSheets,
                     std::initializer_list<const char*> pictures = {}) {
        joinDrawHooks();
        for (const char* key : bossSheets) pictureManager.addHandle(CreateBlankImage(344, 430, 1), key);
        h->registerImages({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "AURA1", "AURA2", "LIGHT"});
        h->registerImages(pictures);
    }

    // A new harness (a new game folder, the program's globals as a fresh process holds them): what a test
    // set before, such as a trace hook or registered pictures, has to be set again.
    void restartHarness() {
        h.reset();
        h = std::make_unique<PlayHarness>();
    }

    // A recorded play of the stage type (team B for an even type), or a practice-flagged one.
    void start(bool lap2 = false, bool practice = false) {
        PlaySetup s;
        s.stageType = stage_.stageType;
        s.teamB = stage_.stageType % 2 == 0;
        s.lap2 = lap2;
        s.practice = practice;
        ASSERT_TRUE(h->startPlay(s));
    }
    // A recorded play whose timeline does nothing: only the behaviours and the boss battle run.
    void startWithoutTimeline(bool lap2 = false, bool overdrive = false) {
        StageRoles r = *stageRoles(stage_.stageType);
        r.stageScript = nullptr;
        setStageRoles(stage_.stageType, r);
        start(lap2);
        stageManager.overdrive = overdrive;
    }
    // The same, then empty pools, no talk, the player still at (224, 400) and the generator seeded with 1234.
    void startQuiet(bool lap2 = false) {
        start(lap2);
        zakoManager.clear();
        shotManager.clear();
        itemManager.clear();
        effectManager.clear();
        playerShotManager.clear();
        talkManager.talking = false;
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        seedRandom(1234);
    }

    // The ship cannot be hit from now on (the tear-down takes the hook away).
    static void keepShipUntouchable() { gameplayTraceHook = &untouchableShip; }

    // Holds a logical input row as the live input (outside a playback the behaviours read the live rows).
    static void holdRow(int row, int frames = 1) { inputManager.padHold[inputManager.rowSlot[row]] = frames; }
    static void releaseRows() {
        for (int row = 0; row < 4; ++row) holdRow(row, 0);
    }

    // Adds one enemy (no picture) and returns its pool index.
    static int addEnemy(const char* kind, int x, int y, int param1 = 0, int breakEffect = 0,
                        int drawMode = 0) {
        zakoManager.addZako(x, y, 0, drawMode, breakEffect, param1, 0, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    static Zako& enemy(int i) { return zakoManager.zakos[i]; }
    static int countEnemies(const char* kind) {
        int n = 0;
        for (int i = 0; i < zakoManager.liveZakos; ++i) n += zakoManager.zakos[i].kind == kind ? 1 : 0;
        return n;
    }
    // Index of the first enemy of a kind, or -1.
    static int findEnemy(const char* kind) {
        for (int i = 0; i < zakoManager.liveZakos; ++i)
            if (zakoManager.zakos[i].kind == kind) return i;
        return -1;
    }

    // The calls (0-based) on which a record fired, with the bullets of each, from the bullets each call
    // added.
    static std::vector<std::pair<int, int>> volleys(const std::vector<int>& added) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < static_cast<int>(added.size()); ++i)
            if (added[i] > 0) out.push_back({i, added[i]});
        return out;
    }

    // Calls of the current stage type's role function on one record (one a frame, as its pool would run it).
    static void runEnemy(Zako& z, int calls = 1) {
        for (int i = 0; i < calls; ++i) currentStageRoles()->enemyUpdate(z);
    }
    static void runBullet(Bullet& b, int calls = 1) {
        for (int i = 0; i < calls; ++i) currentStageRoles()->bulletUpdate(b);
    }
    static void runLaser(Laser& l, int calls = 1) {
        for (int i = 0; i < calls; ++i) currentStageRoles()->laserUpdate(l);
    }
    static void runBoss() { currentStageRoles()->bossBattle(bossManager); }

    // Adds one bullet as a program adds it and returns its pool index.
    static int addBullet(const BulletParams& p) {
        shotManager.addBullet(p);
        return shotManager.liveBullets - 1;
    }
    static Bullet& bullet(int i) { return shotManager.bullet(i); }
    // Bullets of a kind (all kinds for null) in pool order.
    static std::vector<Bullet> bulletsOf(const char* kind = nullptr) {
        std::vector<Bullet> out;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (!kind || shotManager.bullet(i).kind == kind) out.push_back(shotManager.bullet(i));
        return out;
    }
    // One bullet pass as the gameplay update runs it: every record's behaviour in pool order.
    static void bulletPass() {
        const int n = shotManager.liveBullets;
        for (int i = 0; i < n; ++i) currentStageRoles()->bulletUpdate(shotManager.bullet(i));
    }
    static int countKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (shotManager.bullet(i).kind == kind) ++n;
        return n;
    }
    // Bullets added by the next program frame (ids count every add).
    std::vector<Bullet> bulletsOfNextFrame() {
        const int first = shotManager.nextBulletId;
        h->frame();
        std::vector<Bullet> out;
        for (const Bullet& b : shotManager.bullets)
            if (b.id >= first) out.push_back(b);
        return out;
    }
    static Laser& laser(int i) { return shotManager.laser(i); }
    static int countLaserKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveLasers; ++i) n += shotManager.laser(i).kind == kind ? 1 : 0;
        return n;
    }
    // An angle of a record (radians) in degrees, as the programs convert it.
    static double degrees(double radians) { return radians * kRadToDeg; }

    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key ? 1 : 0; });
        return n;
    }
    static bool hasEffect(const char* key) { return countEffects(key) > 0; }
    static Effect* findEffect(const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key; });
    }
    // The double parameters of the effects of a key, in pool order.
    static std::vector<double> effectParams(const char* key) {
        std::vector<double> v;
        effectManager.forEach([&](const Effect& e) {
            if (e.key == key) v.push_back(e.doubleParam);
        });
        return v;
    }
    // One pass of the effect layers as the gameplay draw walks them (no paused passes).
    static void effectPass() {
        for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
    }

    // The boss record as spawn leaves it (above the field, no picture), present, with `phases` left.
    void spawnBoss(const char* kind, int phases) const {
        bossManager.spawn(phases, stage_.bossSpells, 0, kind, stage_.bossName);
        bossManager.present = true;
    }
    // The boss record as the stage spawns it, standing at (x, y), with `phases` left and no talk running.
    void bossAt(int phases, double x = 224.0, double y = 136.0, const char* kind = "BOSS") const {
        spawnBoss(kind, phases);
        bossManager.x = x;
        bossManager.y = y;
        talkManager.talking = false;
    }
    // A phase's declaration as a row of the phase table gives it.
    struct Declared {
        bool spell;
        int hp, seconds;
        std::uint64_t bonus;  // kCarriedBonus: the running spell bonus stays
        const char* name;     // "" for a non-spell
        int attemptIndex;     // the card's attempt count in the story's card file; -1 for a non-spell
        double barX1;         // -1: no bar set
        int barMode;
        double body = 18.5, shot = 25.0;
    };
    static constexpr std::uint64_t kCarriedBonus = 777;
    // Runs the battle from a marked slate (the carried bonus, no card name, no bar) until the current phase
    // declares; the calls made.
    int declarePhase(int limit = 400) const {
        bossManager.spellBonus = kCarriedBonus;
        bossManager.spellName = "";
        bossManager.lifeBarX1 = -1;
        int calls = 0;
        while (!bossManager.phaseDeclared && calls < limit) {
            stage_.bossBattle(bossManager);
            ++calls;
        }
        return calls;
    }
    // The declared phase against its row; a card's attempt counted once in the story's file, its capture not.
    void expectDeclared(const Declared& d) const {
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.isSpell, d.spell);
        EXPECT_EQ(bossManager.maxHp, d.hp);
        EXPECT_EQ(bossManager.secondsLeft, d.seconds);
        EXPECT_EQ(bossManager.spellBonus, d.bonus);
        EXPECT_STREQ(bossManager.spellName, d.name);
        EXPECT_EQ(bossManager.bodyRadius, d.body);
        EXPECT_EQ(bossManager.shotRadius, d.shot);
        EXPECT_EQ(bossManager.lifeBarMode, d.barMode);
        EXPECT_EQ(bossManager.lifeBarX1, d.barX1);
        if (d.attemptIndex >= 0) {
            EXPECT_EQ(h->saveInt(savefile::kSpells, d.attemptIndex), 1);
            EXPECT_EQ(h->saveInt(savefile::kSpells, d.attemptIndex + 1), 0);
        }
    }

    // The boss record as the stage script spawned it.
    static void expectSpawned(const char* kind, int phases, int spells, const char* name) {
        EXPECT_EQ(bossManager.kind, kind);
        EXPECT_EQ(bossManager.phasesLeft, phases);
        EXPECT_EQ(bossManager.spellsLeft, spells);
        EXPECT_STREQ(bossManager.displayName, name);
    }
    // Runs the battle until the attack step begins (phase step 3); the calls made.
    int runIntro(int limit = 1000) const {
        int n = 0;
        while (bossManager.phaseStep != 3 && n < limit) {
            stage_.bossBattle(bossManager);
            ++n;
        }
        return n;
    }
    // Runs the battle until its attack frame is t (the call that sees t is not run).
    void runToAttackFrame(int t, int limit = 20000) const {
        int guard = 0;
        while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == t) && guard++ < limit)
            stage_.bossBattle(bossManager);
    }
    // Declares the current phase (one battle call), then puts it in its attack step at attack frame t with
    // the boss at (x, y), its work values zero and no bullets.
    void atAttack(int t, double x = 224.0, double y = 136.0) const {
        stage_.bossBattle(bossManager);
        bossManager.phaseStep = 3;
        bossManager.attackCuePlayed = true;
        bossManager.moving = false;
        bossManager.phaseFrame = t;
        bossManager.x = x;
        bossManager.y = y;
        for (double& v : bossManager.work) v = 0.0;
        shotManager.clear();
    }
    // Runs program frames until the boss's phase step and frame are (step, frame), at most `limit` frames.
    bool runToPhaseFrame(int step, int frame, int limit = 2000) {
        h->runUntil([&] { return bossManager.phaseStep == step && bossManager.phaseFrame == frame; }, limit);
        return bossManager.phaseStep == step && bossManager.phaseFrame == frame;
    }
    // Runs program frames until the stage frame reaches `f` or the play leaves gameplay; the frames run.
    int runToStageFrame(int f, int limit, Rows rows = {}) {
        return h->runUntil([f] { return stageManager.stageFrame >= f || gameManager.programState != 3; },
                           limit, rows);
    }
    // Runs attack frames until the bullet or laser pool grows; the attack frame of that call, or -1.
    int runToFirstVolley(int limit = 2000) const {
        for (int n = 0; n < limit; ++n) {
            const int t = bossManager.phaseFrame;
            const int before = shotManager.liveBullets + shotManager.liveLasers;
            stage_.bossBattle(bossManager);
            if (shotManager.liveBullets + shotManager.liveLasers != before) return t;
        }
        return -1;
    }

    // The stage script alone from frame 0 up to `lastFrame`, emptying the field after every call and beating
    // a boss at once, so that the waits pass; every spawn is noted.
    std::vector<Spawned> runTimeline(int lastFrame, std::map<int, int>* callsPerFrame = nullptr) const {
        stageManager.resetForPlay();
        std::vector<Spawned> out;
        int guard = 0;
        while (stageManager.stageFrame <= lastFrame && guard++ < 20000) {
            const int f = stageManager.stageFrame;
            const int c = stageManager.waveCounter;
            stage_.stageScript();
            if (callsPerFrame) (*callsPerFrame)[f] += 1;
            for (int i = 0; i < zakoManager.liveZakos; ++i) out.push_back({f, c, zakoManager.zakos[i]});
            zakoManager.clear();
            if (bossManager.present) {
                bossManager.present = false;
                bossManager.defeated = true;
            }
        }
        return out;
    }

    // The stage script alone from `from` up to `last`, emptying the field after every call; talks end at once
    // and the boss counts as beaten on the frames in `beatenAt` (where the script waits for it). Every spawn
    // is noted.
    std::vector<Spawned> runTimelineFrom(int from, int last, std::initializer_list<int> beatenAt,
                                         std::map<int, int>* callsPerFrame = nullptr) const {
        stageManager.stageFrame = from;
        std::vector<Spawned> out;
        int guard = 0;
        while (stageManager.stageFrame <= last && guard++ < 40000) {
            const int f = stageManager.stageFrame;
            const int c = stageManager.waveCounter;
            if (std::find(beatenAt.begin(), beatenAt.end(), f) != beatenAt.end()) bossManager.defeated = true;
            stage_.stageScript();
            talkManager.talking = false;
            if (callsPerFrame) (*callsPerFrame)[f] += 1;
            for (int i = 0; i < zakoManager.liveZakos; ++i) out.push_back({f, c, zakoManager.zakos[i]});
            zakoManager.clear();
        }
        return out;
    }
    // The spawns of one stage frame and kind, in order.
    static std::vector<Spawned> spawnsOf(const std::vector<Spawned>& all, int frame, const char* kind) {
        std::vector<Spawned> out;
        for (const Spawned& s : all)
            if (s.frame == frame && s.z.kind == kind) out.push_back(s);
        return out;
    }

    // A spell-practice run as the practice menu starts it: the slot (from 0), the lap and overdrive flags,
    // the practice flag, the play start and its first frame. True once the play runs.
    bool startPractice(int slot0, bool lap2, bool overdrive) {
        return h->startPracticeCard(stage_.stageType, stage_.stageType % 2 == 0, slot0, lap2, overdrive);
    }

    // A card played to its end in spell practice: by default the pilot shoots and follows the boss, cannot be
    // hit and keeps its lives. The card's name as it was declared, and the frames the card was up.
    struct PracticeRun {
        std::string declared;
        int cardFrames = 0;
    };
    // Runs the slot's card (record k) and checks what every practice run ends with: back in the practice
    // menu, the boss beaten, one attempt in the practice file and none in the story's.
    PracticeRun playPracticeCard(int slot0, bool lap2, bool overdrive, int record,
                                 const PracticeFlight& flight = {}) {
        PracticeRun run;
        if (!startPractice(slot0, lap2, overdrive)) {
            ADD_FAILURE() << "the practice play did not start";
            return run;
        }
        playerManager.hittable = false;
        int frames = 0;
        while (h->inGameplay() && frames < flight.frameLimit) {
            // The card's own declaration (a waiting card may declare a provisional non-spell first).
            if (bossManager.phaseDeclared && bossManager.isSpell && run.declared.empty())
                run.declared = bossManager.spellName;
            if (bossManager.present && bossManager.isSpell) ++run.cardFrames;
            if (flight.watch) flight.watch();
            statusManager.lives = 9;  // practice gives one life; the run must reach its end
            h->frame(flight.pilot ? flight.pilot(frames) : followingBoss());
            ++frames;
        }
        EXPECT_FALSE(h->inGameplay());
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(SpellPractice));
        EXPECT_EQ(h->saveInt(savefile::kSpellsPractice, 2 * record), 1);
        EXPECT_EQ(h->saveInt(savefile::kSpells, 2 * record), 0);
        return run;
    }
    // The same with the default pilot and at most `limit` frames.
    PracticeRun playPracticeCard(int slot0, bool lap2, bool overdrive, int record, int limit) {
        PracticeFlight flight;
        flight.frameLimit = limit;
        return playPracticeCard(slot0, lap2, overdrive, record, flight);
    }
    // The same for a row of a practice table, which also checks the card's name.
    PracticeRun playPracticeCard(const PracticeCard& c, const PracticeFlight& flight = {}) {
        const PracticeRun run = playPracticeCard(c.slot0, c.lap2, c.overdrive, c.record, flight);
        EXPECT_EQ(run.declared, c.name);
        return run;
    }
    // Shooting, under the boss's x (or under `x`).
    static Rows followingBoss() { return following(bossManager.x); }
    static Rows following(double x) {
        Rows r{RowShot};
        if (playerManager.x < x - 4.0) r = r.with(RowRight);
        if (playerManager.x > x + 4.0) r = r.with(RowLeft);
        return r;
    }

    std::unique_ptr<PlayHarness> h;

  protected:
    // A fixture of two stage types that share their tests (one area) picks the one a test plays.
    void underTest(const StageUnderTest& stage) { stage_ = stage; }
    const StageUnderTest& stageUnderTest() const { return stage_; }

  private:
    StageUnderTest stage_;
};
