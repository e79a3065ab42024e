// The play-state hash, under every version: each part answers to its own records only, every bit of a field
// counts, texts count by their characters and handles (kept in work values too) by their kind, and what the
// play does not decide is left out.
#include "core/playhash.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

#include "core/playershot.h"
#include "core_fixture.h"
#include "frame/input_manager.h"

namespace {

using core_test::CoreTest;

class PlayHashTest : public CoreTest, public ::testing::WithParamInterface<int> {
  protected:
    PlayStateHash hash() const { return hashPlayState(GetParam()); }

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

INSTANTIATE_TEST_SUITE_P(EveryVersion, PlayHashTest, ::testing::Range(1, kPlayHashVersion + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Version" + std::to_string(i.param);
                         });

TEST_P(PlayHashTest, EachChangeShowsInItsOwnPartOnly) {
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
        const PlayStateHash before = hash();
        EXPECT_EQ(hash(), before);  // reading changes nothing
        c.change();
        const PlayStateHash after = hash();
        EXPECT_EQ(before.firstDifference(after), static_cast<int>(c.part));
        for (int p = 0; p < kPlayPartCount; ++p) {
            if (p == static_cast<int>(c.part)) continue;
            EXPECT_EQ(before.parts[p], after.parts[p]) << playPartName(PlayPart(p));
        }
        EXPECT_NE(before.combined(), after.combined());
    }
}

TEST_P(PlayHashTest, EveryBitOfAFieldCounts) {
    // A field of each kind a record packs its own way (reals, integers at either place of a pair, work
    // values, wide counters, flags early and late in a record), in every part that has records: flipping any
    // one of its bits changes its part and only that, and flipping it back restores the hash.
    struct Field {
        PlayPart part;
        const char* name;
        unsigned char* bytes;
        int bits;  // a flag has one, its byte holding 0 or 1
    };
    const auto field = [](PlayPart part, const char* name, auto& f) {
        const int bits = std::is_same_v<std::remove_reference_t<decltype(f)>, bool> ? 1 : 8 * sizeof f;
        return Field{part, name, reinterpret_cast<unsigned char*>(&f), bits};
    };
    Bullet& b = shotManager.bullets[0];
    Laser& l = shotManager.lasers[0];
    Zako& z = zakoManager.zakos[0];
    Effect& e = effectManager.records()[0];
    const Field fields[] = {
        field(PlayPart::Player, "x", playerManager.x),
        field(PlayPart::Player, "pose", playerManager.pose),
        field(PlayPart::Player, "slow", playerManager.slow),
        field(PlayPart::Player, "visible", playerManager.visible),
        field(PlayPart::Player, "bombGauge", playerManager.bombGauge),
        field(PlayPart::PlayerShots, "angle", playerShotManager.shots[0].angle),
        field(PlayPart::PlayerShots, "damage", playerShotManager.shots[0].damage),
        field(PlayPart::PlayerShots, "dead", playerShotManager.shots[0].dead),
        field(PlayPart::Boss, "hp", bossManager.hp),
        field(PlayPart::Boss, "work", bossManager.work[7]),
        field(PlayPart::Boss, "spellBonus", bossManager.spellBonus),
        field(PlayPart::Boss, "isSpell", bossManager.isSpell),
        field(PlayPart::Boss, "multiplier", bossManager.multiplier),
        field(PlayPart::Bullets, "x", b.x),
        field(PlayPart::Bullets, "colour", b.colour),
        field(PlayPart::Bullets, "brightR", b.brightR),
        field(PlayPart::Bullets, "id", b.id),
        field(PlayPart::Bullets, "blendValue", b.blendValue),
        field(PlayPart::Bullets, "work", b.work[3]),
        field(PlayPart::Bullets, "scale", b.scale),
        field(PlayPart::Bullets, "uncancellable", b.uncancellable),
        field(PlayPart::Bullets, "dead", b.dead),
        field(PlayPart::Bullets, "scaled", b.scaled),
        field(PlayPart::Lasers, "angle", l.angle),
        field(PlayPart::Lasers, "frame", l.frame),
        field(PlayPart::Lasers, "alpha", l.alpha),
        field(PlayPart::Lasers, "stacked", l.stacked),
        field(PlayPart::Lasers, "segment y", l.segments[9].y),
        field(PlayPart::Lasers, "segment index", l.segments[9].index),
        field(PlayPart::Lasers, "segment hidden", l.segments[9].hidden),
        field(PlayPart::Items, "spin", itemManager.items[0].spin),
        field(PlayPart::Items, "kind", itemManager.items[0].kind),
        field(PlayPart::Items, "dead", itemManager.items[0].dead),
        field(PlayPart::Enemies, "hp", z.hp),
        field(PlayPart::Enemies, "work", z.work[16]),
        field(PlayPart::Enemies, "flagA", z.flagA),
        field(PlayPart::Enemies, "bobTicks", z.bobTicks),
        field(PlayPart::Effects, "frame", e.frame),
        field(PlayPart::Effects, "work", e.work[7]),
        field(PlayPart::Effects, "doubleParam", e.doubleParam),
        field(PlayPart::Effects, "finished", e.finished),
        field(PlayPart::Status, "score", statusManager.score),
        field(PlayPart::Status, "graze", statusManager.graze),
        field(PlayPart::Status, "practice", statusManager.practice),
        field(PlayPart::Stage, "stageFrame", stageManager.stageFrame),
        field(PlayPart::Stage, "work", stageManager.work[4]),
        field(PlayPart::Stage, "lap2", stageManager.lap2),
        field(PlayPart::Talk, "talkStep", talkManager.talkStep),
        field(PlayPart::Talk, "talking", talkManager.talking),
        field(PlayPart::Pause, "pauseBlocked", pauseManager.pauseBlocked),
        field(PlayPart::Replay, "replayFrame", inputManager.replayFrame),
    };
    const PlayStateHash before = hash();
    for (const Field& f : fields) {
        const int part = static_cast<int>(f.part);
        for (int bit = 0; bit < f.bits; ++bit) {
            SCOPED_TRACE(std::string(playPartName(f.part)) + " " + f.name + " bit " + std::to_string(bit));
            f.bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
            const PlayStateHash flipped = hash();
            f.bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
            ASSERT_EQ(before.firstDifference(flipped), part);
            for (int p = part + 1; p < kPlayPartCount; ++p) EXPECT_EQ(before.parts[p], flipped.parts[p]);
            EXPECT_NE(before.combined(), flipped.combined());
            ASSERT_EQ(hash(), before);
        }
    }
}

TEST_P(PlayHashTest, TextsCountByTheirCharactersAndHandlesByTheirKind) {
    // The same name in another buffer: a hash of the pointer would differ.
    char copy[8];
    std::strcpy(copy, "name");
    const PlayStateHash before = hash();
    bossManager.displayName = copy;
    EXPECT_EQ(hash(), before);
    copy[0] = 'N';
    EXPECT_NE(hash().part(PlayPart::Boss), before.part(PlayPart::Boss));
    bossManager.displayName = "name";

    // Another picture of the same kind (as a later load in another process numbers it) hashes the same; a
    // plain integer that a record keeps in its image field counts as itself.
    Bullet& b = shotManager.bullets[0];
    b.image = picture("HASHA", 8, 8);
    const PlayStateHash withA = hash();
    b.image = picture("HASHB", 8, 8);
    EXPECT_EQ(hash(), withA);
    Effect& e = effectManager.records()[0];
    e.image = 3;
    const PlayStateHash cell3 = hash();
    e.image = 4;
    EXPECT_NE(hash().part(PlayPart::Effects), cell3.part(PlayPart::Effects));
    // Scripts keep handles in work values and parameters too.
    Zako& z = zakoManager.zakos[0];
    z.work[1] = picture("HASHC", 8, 8);
    const PlayStateHash withC = hash();
    z.work[1] = picture("HASHD", 8, 8);
    EXPECT_EQ(hash(), withC);
    z.work[1] = 30.0;
    const PlayStateHash work30 = hash();
    z.work[1] = 30.5;
    EXPECT_NE(hash().part(PlayPart::Enemies), work30.part(PlayPart::Enemies));
}

TEST_P(PlayHashTest, AKindCountsByEachOfItsCharactersAndNoMore) {
    // Every length a kind can have, in place and in the long-name table: each character shows, and a kind
    // written over a longer one (whose characters stay in the record past the new end) hashes as one written
    // fresh.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Bullet& b = shotManager.bullets[0];
    for (std::size_t n = 0; n <= letters.size(); ++n) {
        const std::string name = letters.substr(0, n);
        b.kind = KindName();
        b.kind = name;
        const std::uint64_t fresh = hash().part(PlayPart::Bullets);
        b.kind = std::string(KindName::kInline, 'z');
        b.kind = name;
        EXPECT_EQ(hash().part(PlayPart::Bullets), fresh) << name;
        for (std::size_t k = 0; k < n; ++k) {
            std::string other = name;
            other[k] = 'z';
            b.kind = other;
            EXPECT_NE(hash().part(PlayPart::Bullets), fresh) << other;
        }
    }
}

TEST_P(PlayHashTest, WhatThePlayDoesNotDecideIsLeftOut) {
    const PlayStateHash before = hash();
    statusManager.hiScore += 100;       // read from Score.svd, which the recording's clear raised
    statusManager.playFrames += 100;    // System.svd's total
    statusManager.replaying = true;     // recording or playback
    bossManager.spellAttempts += 1;     // Spells.svd, which only the recording writes
    bossManager.defeatSeconds += 1000;  // the wall clock
    pauseManager.cursor = 1;            // a menu the recording left by resuming
    playerManager.tiltLeftFrames += 5;  // runs on in a paused draw
    playerManager.sprite[2] = picture("LEFTOVER", 16, 16);  // a team A play's option cell
    bossManager.magicCircleScale += 0.03;                   // grows on in a paused draw
    EXPECT_EQ(hash(), before);
}

}  // namespace
