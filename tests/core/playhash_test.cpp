// The play-state hash: each part answers to its own records only, texts count by their characters and handles
// (kept in work values too) by their kind, and what the play does not decide is left out.
#include "core/playhash.h"

#include <cstring>
#include <functional>
#include <string>

#include "core/playershot.h"
#include "core_fixture.h"
#include "frame/input_manager.h"

namespace {

using core_test::CoreTest;

class PlayHashTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        seedRandom(5);
        shotManager.addBullet({.x = 100, .y = 120, .speed = 2.0, .angle = 90.0});
        shotManager.addLaser(
            {.image = picture("LASERHASH", 16, 256), .segmentCount = 10, .headX = 50, .headY = 60});
        itemManager.addItem(80, 90, -3.0, 90.0, 0.05, 10.0, ItemPoint, 0);
        zakoManager.addZako(150, 60, 0, 0, 0, 0, 0, 0, "FAIRY");
        playerShotManager.addShot(false, 10, 0, 224.0, 380.0, 12.0, 270.0, 8.0, "NORMAL");
        effectManager.addEffect(0, 3, 0, 10.0, 20.0, "HASHTESTKEY", 0.0);
        bossManager.spawn(2, 1, 0, "BOSS", "name");
    }
};

TEST_F(PlayHashTest, EachChangeShowsInItsOwnPartOnly) {
    struct Case {
        PlayPart part;
        std::function<void()> change;
    };
    const Case cases[] = {
        {PlayPart::Player, [] { playerManager.x += 0.5; }},
        {PlayPart::PlayerShots, [] { playerShotManager.shots[0].frame += 1; }},
        {PlayPart::Boss, [] { bossManager.work[7] = 1.0; }},
        {PlayPart::Bullets, [] { shotManager.bullets[0].work[3] = 2.0; }},
        {PlayPart::Bullets, [] { shotManager.bullets[0].kind = "NORMAM"; }},
        {PlayPart::Lasers, [] { shotManager.lasers[0].segments[9].y += 1.0; }},
        {PlayPart::Items, [] { itemManager.items[0].spin = 3.0; }},
        {PlayPart::Enemies, [] { zakoManager.zakos[0].hp = 9; }},
        {PlayPart::Effects, [] { effectManager.records()[0].work[7] = 1.0; }},
        {PlayPart::Effects, [] { effectManager.addEffect(0, 3, 0, 10.0, 20.0, "HASHTESTKEY", 0.0); }},
        {PlayPart::Status, [] { statusManager.graze += 1; }},
        {PlayPart::Stage, [] { stageManager.work[4] = 1.0; }},
        {PlayPart::Talk, [] { talkManager.talkStep += 1; }},
        {PlayPart::Pause, [] { pauseManager.pauseBlocked = !pauseManager.pauseBlocked; }},
        {PlayPart::Random, [] { randomInt(10); }},
        {PlayPart::Replay, [] { inputManager.replayFrame += 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(playPartName(c.part));
        const PlayStateHash before = hashPlayState();
        EXPECT_EQ(hashPlayState(), before);  // reading changes nothing
        c.change();
        const PlayStateHash after = hashPlayState();
        EXPECT_EQ(before.firstDifference(after), static_cast<int>(c.part));
        for (int p = 0; p < kPlayPartCount; ++p) {
            if (p == static_cast<int>(c.part)) continue;
            EXPECT_EQ(before.parts[p], after.parts[p]) << playPartName(PlayPart(p));
        }
        EXPECT_NE(before.combined(), after.combined());
    }
}

TEST_F(PlayHashTest, TextsCountByTheirCharactersAndHandlesByTheirKind) {
    // The same name in another buffer: a hash of the pointer would differ.
    char copy[8];
    std::strcpy(copy, "name");
    const PlayStateHash before = hashPlayState();
    bossManager.displayName = copy;
    EXPECT_EQ(hashPlayState(), before);
    copy[0] = 'N';
    EXPECT_NE(hashPlayState().part(PlayPart::Boss), before.part(PlayPart::Boss));
    bossManager.displayName = "name";

    // Another picture of the same kind (as a later load in another process numbers it) hashes the same; a
    // plain integer that a record keeps in its image field counts as itself.
    Bullet& b = shotManager.bullets[0];
    b.image = picture("HASHA", 8, 8);
    const PlayStateHash withA = hashPlayState();
    b.image = picture("HASHB", 8, 8);
    EXPECT_EQ(hashPlayState(), withA);
    Effect& e = effectManager.records()[0];
    e.image = 3;
    const PlayStateHash cell3 = hashPlayState();
    e.image = 4;
    EXPECT_NE(hashPlayState().part(PlayPart::Effects), cell3.part(PlayPart::Effects));
    // Scripts keep handles in work values and parameters too.
    Zako& z = zakoManager.zakos[0];
    z.work[1] = picture("HASHC", 8, 8);
    const PlayStateHash withC = hashPlayState();
    z.work[1] = picture("HASHD", 8, 8);
    EXPECT_EQ(hashPlayState(), withC);
    z.work[1] = 30.0;
    const PlayStateHash work30 = hashPlayState();
    z.work[1] = 30.5;
    EXPECT_NE(hashPlayState().part(PlayPart::Enemies), work30.part(PlayPart::Enemies));
}

TEST_F(PlayHashTest, AKindCountsByEachOfItsCharactersAndNoMore) {
    // Every length a kind can have, in place and in the long-name table: each character shows, and a kind
    // written over a longer one (whose characters stay in the record past the new end) hashes as one written
    // fresh.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Bullet& b = shotManager.bullets[0];
    for (int version = 1; version <= kPlayHashVersion; ++version) {
        SCOPED_TRACE(version);
        for (std::size_t n = 0; n <= letters.size(); ++n) {
            const std::string name = letters.substr(0, n);
            b.kind = KindName();
            b.kind = name;
            const std::uint64_t fresh = hashPlayState(version).part(PlayPart::Bullets);
            b.kind = std::string(KindName::kInline, 'z');
            b.kind = name;
            EXPECT_EQ(hashPlayState(version).part(PlayPart::Bullets), fresh) << name;
            for (std::size_t k = 0; k < n; ++k) {
                std::string other = name;
                other[k] = 'z';
                b.kind = other;
                EXPECT_NE(hashPlayState(version).part(PlayPart::Bullets), fresh) << other;
            }
        }
    }
}

TEST_F(PlayHashTest, WhatThePlayDoesNotDecideIsLeftOut) {
    const PlayStateHash before = hashPlayState();
    statusManager.hiScore += 100;       // read from Score.svd, which the recording's clear raised
    statusManager.playFrames += 100;    // System.svd's total
    statusManager.replaying = true;     // recording or playback
    bossManager.spellAttempts += 1;     // Spells.svd, which only the recording writes
    bossManager.defeatSeconds += 1000;  // the wall clock
    pauseManager.cursor = 1;            // a menu the recording left by resuming
    playerManager.tiltLeftFrames += 5;  // runs on in a paused draw
    playerManager.sprite[2] = picture("LEFTOVER", 16, 16);  // a team A play's option cell
    bossManager.magicCircleScale += 0.03;                   // grows on in a paused draw
    EXPECT_EQ(hashPlayState(), before);
}

}  // namespace
