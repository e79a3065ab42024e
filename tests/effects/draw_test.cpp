// What the generic effects hand to the kit, read from the headless record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_play.h"

namespace {

// Runs effects on the fake play and checks the calls that the headless kit recorded. A test adds a
// record by key, walks its layer and reads the entries back, in most cases clearing the record
// before a pass so that it holds that pass alone. Arguments are kept as text, so positions, alphas
// and sizes are compared as strings. One helper reduces a record to the draw state it leaves
// behind, and the others pick out the entries of one operation or the texts in drawing order.
struct DrawState {
    // A record without any state call yields these values unchanged, so a pass that never touches
    // the state also compares equal to the neutral one.
    std::string blend = "0,0", tint = "254,254,254", sampling = "0";
    bool operator==(const DrawState&) const = default;
};

// The draw state after the recorded calls, starting from the neutral state.
DrawState stateAfter(const HeadlessBackend& kit) {
    DrawState s;
    for (const KitRecordEntry& e : kit.record()) {
        // Later calls overwrite earlier ones, so what remains is the last value of each setting,
        // the one that the next drawing would inherit.
        if (e.op == "ChooseBlendMode") s.blend = e.args[0] + "," + e.args[1];
        if (e.op == "SetDrawTint") s.tint = e.args[0] + "," + e.args[1] + "," + e.args[2];
        if (e.op == "SetTextureSampling") s.sampling = e.args[0];
    }
    return s;
}

// Returns copies in call order, so the result stays usable after the next clearRecord.
std::vector<KitRecordEntry> entriesOf(const HeadlessBackend& kit, const std::string& op) {
    std::vector<KitRecordEntry> out;
    for (const KitRecordEntry& e : kit.record())
        if (e.op == op) out.push_back(e);
    return out;
}

// Texts drawn, as "x,y,text".
std::vector<std::string> texts(const HeadlessBackend& kit) {
    std::vector<std::string> out;
    for (const KitRecordEntry& e : entriesOf(kit, "DrawTextWithFont"))
        out.push_back(e.args[0] + "," + e.args[1] + "," + e.args[2]);
    return out;
}

// State left set by one effect would change whatever is drawn after it, so the check runs after
// each pass and not once at the end.
TEST(EffectDraws, EveryBranchPutsTheDrawStateBack) {
    const char* keys[] = {
        "CLIGHTF",    "CLIGHTB",      "SHOTEFFECT", "SHOTLIGHT",     "BOSSAURA",  "BOSSAURA2",
        "GRAZEFIRE",  "BULLETEFFECT", "ITEMSCORE",  "ITEMSCOREH",    "ZAKOBREAK", "SEXPLODE",
        "BEXPLODE",   "POWERBAN",     "PBREAK",     "CONNECTCIRCLE", "PRUNIA",    "FADEIN",
        "FADEOUT",    "FLUSH",        "BOSSBREAK",  "BOSSBREAKB",    "ITEMLINE",  "BGMNAME",
        "STAGECLEAR", "TALKNAME",     "SPELLFRAME", "CUTINBARS",     "CUTIN",     "CUTINDB",
        "SPELLBONUS", "SPELLGET",     "TARGETTIME", "TARGETSNIPE",   "WARPBOSS",  "POWER"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        FakePlayScope scope;
        FakePlay& p = scope.play;
        p.bossPresent = p.spellCard = p.talking = true;
        p.playerY = 90;  // under the headlines: the fading draws run too
        p.bullets = {{224, 315, 0}};
        // The aura keys read the parameter as a colour and stand still on one they do not know, so
        // they get 2. The other keys can take 90, which several of them use as a duration.
        const bool aura = std::string(key).rfind("BOSSAURA", 0) == 0;
        effectManager.addEffect(p.imageHandle(key), 8, 0, 224, 300, key, aura ? 2 : 90);
        // The cap is needed because some records have no end of their own: SPELLFRAME, for one,
        // rests for as long as the card is on.
        for (int pass = 0; pass < 200 && effectManager.count() > 0; ++pass) {
            // Without this a state call from an earlier pass would still be in the record and
            // could hide what the current pass leaves behind.
            scope.kit->clearRecord();
            effectManager.updateLayer(8);
            ASSERT_EQ(stateAfter(*scope.kit), DrawState{}) << "pass " << pass;
        }
    }
}

// The key list above could not hold SPELLNAME: after its first pass the blend is still mode 1 at
// 255 instead of the neutral 0,0.
TEST(EffectDraws, SpellNameIntroLeavesAlphaBlendOn) {
    FakePlayScope scope;
    scope.play.bossPresent = scope.play.spellCard = true;
    scope.play.spellName = "Sign";
    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLNAME", 0);
    effectManager.updateLayer(8);
    const auto drawn = entriesOf(*scope.kit, "DrawTextDefaultFont");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].args[1], "395");
    EXPECT_EQ(drawn[0].args[6], "45");  // the name starts at 45 pixels
    EXPECT_EQ(stateAfter(*scope.kit).blend, "1,255");
}

TEST(EffectDraws, ConnectSparkShowsNothingBeforeItsLifetimeIsDrawn) {
    FakePlayScope scope;
    effectManager.addEffect(scope.play.imageHandle("LIGHT"), 4, 0, 500, 330, "CLIGHTF", 0);
    // The lifetime is drawn on the pass where frame is 1. This first pass runs at frame 0, so the
    // spark has no lifetime yet and must stay invisible.
    effectManager.updateLayer(4);
    EXPECT_TRUE(entriesOf(*scope.kit, "DrawImageAngled").empty());
    scope.kit->clearRecord();
    effectManager.updateLayer(4);
    const auto drawn = entriesOf(*scope.kit, "DrawImageAngled");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].args[0], "500");
    EXPECT_EQ(drawn[0].args[1], "330");  // 330 + 0.75, truncated
}

TEST(EffectDraws, StageClearShowsTheLifeAndBombBonus) {
    FakePlayScope scope;
    scope.play.lives = 3;
    effectManager.addEffect(0, 8, 0, 0, 0, "STAGECLEAR", 2);
    effectManager.updateLayer(8);
    // Both amounts are twice their unit: 2 × 10000000 with lives set to 3, and 2 × 1000000 with
    // the parameter 2. The quotes belong to the expected strings because the record keeps text
    // arguments quoted.
    const std::vector<std::string> expected = {"124,120,\"STAGE CLEAR\"", "54,170,\"LIFE×10000000\"",
                                               "54,200,\"BOMB×1000000\"", "241,170,\" = 20000000\"",
                                               "241,200,\" = 2000000\""};
    EXPECT_EQ(texts(*scope.kit), expected);
}

// The line is split over two logs: labels, padding and "99+" are kit texts, while real numbers go
// through the environment's number calls into p.numbers. Each log is compared whole, so a missing
// or extra piece in either one fails.
TEST(EffectDraws, HistoryLineShowsCapturesOverAttempts) {
    struct Case {
        int captures, attempts;
        std::vector<std::string> texts;    // after "Bonus", the bonus and "History"
        std::vector<std::string> numbers;  // after the bonus number
    };
    // A one-digit count gets a "0" drawn in front: 7 appears as "0" at 354 and 7 at 361, while 12
    // is drawn at 387 without one. A count of 150 becomes the text "99+" and logs no number, and
    // as captures it moves the slash from 373 to 380.
    const Case cases[] = {
        {7, 12, {"354,57,\"0\"", "373,57,\"/\""}, {"361,57,7,commas", "387,57,12,commas"}},
        {150, 150, {"354,57,\"99+\"", "380,57,\"/\"", "387,57,\"99+\""}, {}},
        {150, 3, {"354,57,\"99+\"", "380,57,\"/\"", "380,57,\"0\""}, {"387,57,3,commas"}},
        {0, 0, {"354,57,\"0\"", "373,57,\"/\"", "380,57,\"0\""}, {"361,57,0,commas", "387,57,0,commas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.captures) + "/" + std::to_string(c.attempts));
        FakePlayScope scope;
        FakePlay& p = scope.play;
        p.bossPresent = p.spellCard = true;
        p.captures = c.captures;
        p.attempts = c.attempts;
        p.spellBonus = 1230000;
        effectManager.addEffect(0, 8, 0, 0, 0, "SPELLBONUS", 0);
        effectManager.updateLayer(8);
        std::vector<std::string> expectedTexts = {"160,57,\"Bonus\"", "295,57,\"History\""};
        expectedTexts.insert(expectedTexts.end(), c.texts.begin(), c.texts.end());
        EXPECT_EQ(texts(*scope.kit), expectedTexts);
        std::vector<std::string> expectedNumbers = {"280,57,1230000,plain"};
        expectedNumbers.insert(expectedNumbers.end(), c.numbers.begin(), c.numbers.end());
        EXPECT_EQ(p.numbers, expectedNumbers);
    }
}

TEST(EffectDraws, SpellResultShowsFailedWheneverTheBonusFailed) {
    // A failed bonus has to win over the connect bonus, so both values of the flag must give the
    // same headline and no amount.
    for (bool connect : {false, true}) {
        FakePlayScope scope;
        scope.play.bonusFailed = true;
        scope.play.connectIncluded = connect;
        effectManager.addEffect(0, 8, 0, 0, 0, "SPELLGET", 0);
        effectManager.updateLayer(8);
        const auto shown = texts(*scope.kit);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0], "104,120,\"BONUS FAILED...\"");
        EXPECT_TRUE(scope.play.numbers.empty());
    }
}

TEST(EffectDraws, CutInBarsFadeInOverFifteenFramesAndOutFrom141) {
    FakePlayScope scope;
    effectManager.addEffect(scope.play.imageHandle("SPELLSTRING"), 13, 0, 0, 0, "CUTINBARS", 0);
    std::vector<std::string> alphas;
    int passes = 0;
    while (effectManager.count() > 0) {
        scope.kit->clearRecord();
        effectManager.updateLayer(13);
        ++passes;
        const auto blends = entriesOf(*scope.kit, "ChooseBlendMode");
        ASSERT_FALSE(blends.empty());
        // The first blend call carries the fade; the last one puts the neutral state back, so its
        // alpha would say nothing.
        alphas.push_back(blends.front().args[1]);
        EXPECT_EQ(entriesOf(*scope.kit, "DrawImageAngled").size(), 92u);
    }
    EXPECT_EQ(passes, 156);
    // The index is the frame. The fade-in matches 160 × frame / 15 cut to a whole number: frame 14
    // gives 149 and frame 15 the full 160. The way out mirrors it with the frames left until 156:
    // frame 142 has 14 left, hence 149, and frame 155 has one left, hence 10.
    EXPECT_EQ(alphas[0], "0");
    EXPECT_EQ(alphas[14], "149");
    EXPECT_EQ(alphas[15], "160");
    EXPECT_EQ(alphas[141], "160");
    EXPECT_EQ(alphas[142], "149");
    EXPECT_EQ(alphas[155], "10");
}

TEST(EffectDraws, SpellFramePlateFliesInFromTheLowerLeft) {
    FakePlayScope scope;
    scope.play.bossPresent = scope.play.spellCard = true;
    effectManager.addEffect(scope.play.imageHandle("SPELLFRAME"), 8, 0, 0, 0, "SPELLFRAME", 0);
    std::vector<std::string> at;
    for (int pass = 0; pass < 200; ++pass) {
        scope.kit->clearRecord();
        effectManager.updateLayer(8);
        const auto d = entriesOf(*scope.kit, "DrawImageAngled");
        ASSERT_EQ(d.size(), 1u);
        at.push_back(d[0].args[0] + "," + d[0].args[1] + "," + d[0].args[2]);
    }
    // Each string is x, y and size. The plate starts at three times its size, has reached x 288 at
    // normal size by index 45, then climbs to y 43 by index 110 and stays there.
    EXPECT_EQ(at[0], "34,433,3");
    EXPECT_EQ(at[45], "288,400,1");
    EXPECT_EQ(at[110], "288,43,1");
    EXPECT_EQ(at[199], "288,43,1");
    scope.play.spellCard = false;
    scope.kit->clearRecord();
    effectManager.updateLayer(8);
    EXPECT_EQ(entriesOf(*scope.kit, "DrawImageAngled")[0].args[0], "288");  // slides out from the rest row
    scope.kit->clearRecord();
    effectManager.updateLayer(8);
    // The slide adds 12.8 pixels a pass: 288 + 12.8 is 300.8, cut to 300.
    EXPECT_EQ(entriesOf(*scope.kit, "DrawImageAngled")[0].args[0], "300");
}

TEST(EffectDraws, ItemLineBlinksRedSevenTimes) {
    FakePlayScope scope;
    effectManager.addEffect(scope.play.imageHandle("ITEMLINE"), 8, 0, 0, 0, "ITEMLINE", 0);
    std::vector<int> redFrames;
    for (int frame = 0; effectManager.count() > 0; ++frame) {
        scope.kit->clearRecord();
        effectManager.updateLayer(8);
        // The second tint argument tells red from neutral, which has 254 there.
        for (const KitRecordEntry& e : entriesOf(*scope.kit, "SetDrawTint"))
            if (e.args[1] == "128") redFrames.push_back(frame);
    }
    // Seven blinks of ten frames make 70. With ten normal frames between them they cover 11 to 20,
    // 31 to 40 and so on up to 131 to 140, which fits the first and last frames below.
    EXPECT_EQ(redFrames.size(), 70u);
    EXPECT_EQ(redFrames.front(), 11);
    EXPECT_EQ(redFrames.back(), 140);
}

TEST(EffectDraws, WarpIsTransparentAndOfZeroSizeOnItsLastFrame) {
    FakePlayScope scope;
    effectManager.addEffect(scope.play.imageHandle("WHITE"), 3, 0, 100, 100, "WARPBOSS", 30);
    // Thirty passes bring the frame to 30, equal to the duration. The record still draws once at
    // that frame and is removed in the same pass.
    for (int i = 0; i < 30; ++i) effectManager.updateLayer(3);
    scope.kit->clearRecord();
    effectManager.updateLayer(3);
    const auto blends = entriesOf(*scope.kit, "ChooseBlendMode");
    EXPECT_EQ(blends.front().args[1], "0");
    const auto drawn = entriesOf(*scope.kit, "DrawImageAngled");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].args[2], "0");
    EXPECT_EQ(drawn[0].args[5], "0");  // drawn opaque
    EXPECT_EQ(effectManager.count(), 0);
}

}  // namespace
