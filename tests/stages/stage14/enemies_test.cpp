// Stage type 14's small enemies: the item carrier (untouchable until its orb shows, one connect item when
// shot down, a parting ring after 500 frames) and the partner, whose hits lower the boss's hit points and who
// hands over to her next form by herself.
#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Stage14Enemies : public Stage14Test {
  protected:
    void SetUp() override {
        Stage14Test::SetUp();
        h->registerImages({"ENERGY", "OODAMAR", "CONECTITEM", "ARAKELDOT", "SYOUDANDB", "SKULLDB",
                           "TYUUDANPU", "KOMEDANR", "BOSSBREAK", "KOORIDANR", "KOORIDANPU"});
    }
    // The carrier after its entry: in its attack state at frame 0, at (224, 80).
    int carrierReady(bool lap2 = false) {
        startQuiet(lap2);
        const int i = addEnemy("ITEMSHOT", 224, -16, 1);
        for (int n = 0; n < 61; ++n) runEnemy(enemy(i));
        return i;
    }
};

TEST_F(Stage14Enemies, CarrierComesDownUntouchableAndReleasesItsOrbAt30) {
    const int i = carrierReady();
    Zako& z = enemy(i);
    EXPECT_EQ(z.state, 3);
    EXPECT_NEAR(z.y, 80.0, 2.0);  // a move stops a little short of its target
    EXPECT_EQ(z.maxHp, 50);
    EXPECT_EQ(z.bodyRadius, 16.0);
    EXPECT_EQ(z.shotRadius, 48.0);
    for (int n = 0; n < 30; ++n) {
        z.hp = 1;  // shot at before the orb shows: it heals
        runEnemy(z);
        EXPECT_EQ(z.hp, 50);
    }
    EXPECT_FALSE(hasEffect("ITEMSHOT2"));
    runEnemy(z);  // frame 30
    const Effect* orb = findEffect("ITEMSHOT2");
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->layer, 2);
    EXPECT_EQ(orb->doubleParam, 1.0);  // its number passed on
    EXPECT_EQ(orb->x, z.x);
    // Shot down now: exactly one connect item, no ring.
    z.hp = 0;
    runEnemy(z);
    EXPECT_TRUE(z.dead);
    ASSERT_EQ(itemManager.liveItems, 1);
    EXPECT_EQ(itemManager.items[0].kind, ItemConnect);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage14Enemies, CarrierThatSurvivesFiresItsRingAndLeavesWithoutAnItem) {
    for (bool lap2 : {false, true}) {
        const int i = carrierReady(lap2);
        Zako& z = enemy(i);
        for (int n = 0; n < 500; ++n) runEnemy(z);
        EXPECT_FALSE(z.dead);
        EXPECT_EQ(shotManager.liveBullets, 0);
        runEnemy(z);
        EXPECT_TRUE(z.dead);
        EXPECT_EQ(itemManager.liveItems, 0);
        ASSERT_EQ(shotManager.liveBullets, lap2 ? 30 : 20);
        const Bullet& b = shotManager.bullet(1);
        EXPECT_NEAR(degrees(b.angle - shotManager.bullet(0).angle), lap2 ? 12.0 : 18.0, 1e-6);
        EXPECT_EQ(b.speed, lap2 ? 8.0 : 6.0);
        EXPECT_EQ(b.hitRadius, 15.0);
    }
}

TEST_F(Stage14Enemies, PartnerPassesEveryHitOnToTheBoss) {
    for (const char* kind : {"ARAKEL3", "ARAKEL3S", "ARAKEL4", "ARAKEL4S", "ARAKELOD"}) {
        SCOPED_TRACE(kind);
        startQuiet();
        bossAt(3);
        bossManager.isSpell =
            std::string(kind).find('S') != std::string::npos || std::string(kind) == "ARAKELOD";
        bossManager.hp = 800;
        const int i = addEnemy(kind, 224, 128);
        for (int n = 0; n < 250; ++n) runEnemy(enemy(i));
        Zako& z = enemy(i);
        ASSERT_EQ(z.kind, kind);
        ASSERT_EQ(z.state, 3);
        EXPECT_EQ(z.maxHp, 5000);
        z.hp -= 37;
        runEnemy(z);
        EXPECT_EQ(bossManager.hp, 763);
        EXPECT_EQ(z.hp, 5000);
    }
}

TEST_F(Stage14Enemies, PartnerChangesFormWithTheTalkAndTheBossCards) {
    startQuiet();
    bossAt(4);
    talkManager.talking = true;
    talkManager.talkStep = 2;
    addEnemy("ARAKELTALK", 616, 0);
    for (int n = 0; n < 70; ++n) runEnemy(enemy(0));
    // Flown in from the right edge to (224, 128), a little short of it.
    EXPECT_NEAR(enemy(0).x, 224.0, 8.0);
    EXPECT_NEAR(enemy(0).y, 128.0, 3.0);
    // The story's chain: the talk ends, the card starts, ends, the next card starts and ends.
    const auto step = [&](const char* expected) {
        runEnemy(enemy(0));
        zakoManager.zakos.removeIf([](Zako& z) { return z.dead; });
        EXPECT_EQ(countEnemies(expected), 1) << expected;
        EXPECT_EQ(zakoManager.liveZakos, 1) << expected;
    };
    talkManager.talking = false;
    step("ARAKEL3");
    bossManager.isSpell = true;
    step("ARAKEL3S");
    bossManager.isSpell = false;
    step("ARAKEL4");
    bossManager.isSpell = true;
    step("ARAKEL4S");
    bossManager.isSpell = false;
    runEnemy(enemy(0));
    EXPECT_TRUE(enemy(0).dead);
    EXPECT_TRUE(hasEffect("BOSSBREAKB"));
}

TEST_F(Stage14Enemies, WebRingsStandUncancellableWithAGapForThePlayer) {
    startQuiet();
    bossAt(3);
    bossManager.isSpell = true;
    const int i = addEnemy("ARAKEL3S", 224, 128);
    for (int n = 0; n < 181 + 240; ++n) runEnemy(enemy(i));
    ASSERT_EQ(shotManager.liveBullets, 1200);
    std::vector<double> radii;
    for (int r = 0; r < 10; ++r) {
        const Bullet& b = shotManager.bullet(r * 120);
        EXPECT_EQ(b.speed, 0.0);
        EXPECT_TRUE(b.uncancellable);
        radii.push_back(std::round(std::hypot(b.x - 224, b.y - 240)));
    }
    EXPECT_EQ(radii, (std::vector<double>{56, 72, 88, 104, 120, 232, 248, 264, 280, 296}));
}

}  // namespace
