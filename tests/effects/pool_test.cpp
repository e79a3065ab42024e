// The pool and its walk, with small behaviours that log what ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/effect.h"
#include "core/stage.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace {

struct Ran {
    std::string key;
    int layer;
    int tag;  // intParam of the record
    bool challenge;
    bool operator==(const Ran&) const = default;
};
std::vector<Ran> ranLog;

void logRun(Effect& e, bool challenge) {
    ranLog.push_back({std::string(e.key), e.layer, e.intParam, challenge});
}

// Finishes when its frame reaches doubleParam (after at least one pass).
void finishAt(Effect& e) {
    logRun(e, false);
    ++e.frame;
    if (e.frame >= e.doubleParam) e.finished = true;
}
// Lives forever.
void idle(Effect& e) {
    logRun(e, false);
}
// On its first pass adds one "IDLE" record to the layer in doubleParam (tag 100 + layer).
void spawner(Effect& e) {
    logRun(e, false);
    if (e.frame++ == 0) {
        const int layer = static_cast<int>(e.doubleParam);
        effectManager.addEffect(0, layer, 100 + layer, 0, 0, "IDLE", 0);
    }
}
// Marks every live record with the tag in doubleParam as finished.
void killer(Effect& e) {
    logRun(e, false);
    effectManager.forEach([&](Effect& other) {
        if (other.intParam == static_cast<int>(e.doubleParam)) other.finished = true;
    });
    e.finished = true;
}
// Adds many records, then keeps using its own record.
void flood(Effect& e) {
    logRun(e, false);
    for (int i = 0; i < 3000; ++i) effectManager.addEffect(0, 2, 7, 0, 0, "IDLE", 0);
    e.work[0] = 42.0;
    e.x = 12.5;
    e.frame++;
}
void clearer(Effect& e) {
    logRun(e, false);
    effectManager.clear();
    effectManager.addEffect(0, 0, 9, 0, 0, "IDLE", 0);
}
// Logs the tag of the record the walk runs next (-1: none); "PEEKADD" first adds a layer-0 record (tag 100)
// on its first pass.
std::vector<int> peeks;
void peek(Effect& e) {
    logRun(e, false);
    const Effect* next = effectManager.nextInWalk();
    peeks.push_back(next ? next->intParam : -1);
}
void addThenPeek(Effect& e) {
    if (e.frame++ == 0) effectManager.addEffect(0, 0, 100, 0, 0, "IDLE", 0);
    peek(e);
}
void challengeObject(Effect& e) {
    logRun(e, true);
}
int destroyed = 0;
void countDestroy(Effect&) {
    ++destroyed;
}

constexpr EffectBehaviour kTestBehaviours[] = {
    {"FINISHAT", EffectChain::Story, &finishAt},
    {"IDLE", EffectChain::Story, &idle},
    {"SPAWNER", EffectChain::Story, &spawner},
    {"KILLER", EffectChain::Story, &killer},
    {"FLOOD", EffectChain::Story, &flood},
    {"CLEARER", EffectChain::Story, &clearer},
    {"CHOBJ", EffectChain::Challenge, &challengeObject},
    {"PEEK", EffectChain::Story, &peek},
    {"PEEKADD", EffectChain::Story, &addThenPeek},
    {"OWNER", EffectChain::Story, &finishAt, &countDestroy},
};

class EffectPool : public ::testing::Test {
  protected:
    void SetUp() override {
        effect_behaviours::resetForTests();
        effect_behaviours::registerBehaviours(kTestBehaviours);
        effectManager.clear();
        stageManager.stageType = 1;
        ranLog.clear();
    }
    void TearDown() override {
        effectManager.clear();
        stageManager.stageType = 0;
        effect_behaviours::resetForTests();
    }
    static void drawAllLayers() {
        for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
    }
    static std::vector<int> tagsInPool() {
        std::vector<int> tags;
        effectManager.forEach([&](Effect& e) { tags.push_back(e.intParam); });
        return tags;
    }
};

TEST_F(EffectPool, AddFillsTheRecordAndCountsItsLayer) {
    effectManager.addEffect(17, 5, 3, 10.5, -2.25, "IDLE", 24.0);
    ASSERT_EQ(effectManager.count(), 1);
    const Effect& e = effectManager.records()[0];
    EXPECT_EQ(e.image, 17);
    EXPECT_EQ(e.layer, 5);
    EXPECT_EQ(e.intParam, 3);
    EXPECT_EQ(e.x, 10.5);
    EXPECT_EQ(e.y, -2.25);
    EXPECT_EQ(e.getKey(), "IDLE");
    EXPECT_EQ(e.getDoubleParam(), 24.0);
    EXPECT_FALSE(e.finished);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.cell, 0);
    EXPECT_EQ(e.workInt, 0);
    for (double w : e.work) EXPECT_EQ(w, 0.0);
    EXPECT_EQ(effectManager.layerCount(5), 1);
}

TEST_F(EffectPool, FullPoolRefusesAddsAndBadLayersAreRefused) {
    for (int i = 0; i < kEffectPoolCap; ++i) effectManager.addEffect(0, i % 14, 0, 0, 0, "IDLE", 0);
    int counts[kEffectLayerCount];
    for (int l = 0; l < kEffectLayerCount; ++l) counts[l] = effectManager.layerCount(l);
    effectManager.addEffect(0, 3, 0, 0, 0, "IDLE", 0);
    EXPECT_EQ(effectManager.count(), kEffectPoolCap);
    for (int l = 0; l < kEffectLayerCount; ++l) EXPECT_EQ(effectManager.layerCount(l), counts[l]);

    effectManager.clear();
    for (int l = 0; l < kEffectLayerCount; ++l) EXPECT_EQ(effectManager.layerCount(l), 0);
    effectManager.addEffect(0, 14, 0, 0, 0, "IDLE", 0);
    effectManager.addEffect(0, -1, 0, 0, 0, "IDLE", 0);
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(EffectPool, DrawWalksLayersInTheGamesOrderAndNeverLayer10) {
    for (int l = 0; l < kEffectLayerCount; ++l) effectManager.addEffect(0, l, l, 0, 0, "IDLE", 0);
    drawAllLayers();
    std::vector<int> layers;
    for (const Ran& r : ranLog) layers.push_back(r.layer);
    EXPECT_EQ(layers, (std::vector<int>{6, 1, 13, 5, 12, 3, 0, 2, 7, 8, 4, 11, 9}));
    EXPECT_EQ(effectManager.layerCount(10), 1);
}

TEST_F(EffectPool, FinishedRecordIsGoneBeforeTheNextRunsAndOrderIsKept) {
    effectManager.addEffect(0, 0, 1, 0, 0, "FINISHAT", 1);  // finishes on its first pass
    effectManager.addEffect(0, 1, 2, 0, 0, "IDLE", 0);      // another layer, between them
    effectManager.addEffect(0, 0, 3, 0, 0, "FINISHAT", 2);
    effectManager.addEffect(0, 0, 4, 0, 0, "FINISHAT", 1);
    effectManager.addEffect(0, 0, 5, 0, 0, "IDLE", 0);
    effectManager.updateLayer(0);
    EXPECT_EQ(ranLog.size(), 4u);  // 1, 3, 4, 5 all ran in the one walk
    EXPECT_EQ(tagsInPool(), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(effectManager.layerCount(0), 2);
    ranLog.clear();
    effectManager.updateLayer(0);
    EXPECT_EQ(tagsInPool(), (std::vector<int>{2, 5}));
    EXPECT_EQ(effectManager.layerCount(0), 1);
}

TEST_F(EffectPool, RecordsAddedDuringAWalkFollowTheCountTakenAtEntry) {
    struct Case {
        int targetLayer;
        bool runsInSameDraw;
    };
    // Spawner on layer 5 (walked 4th): layer 5 itself and layer 6 (walked first) wait for the next draw,
    // layer 9 (walked last) runs in this one, layer 10 never.
    for (Case c : {Case{5, false}, Case{6, false}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.targetLayer);
        effectManager.clear();
        ranLog.clear();
        effectManager.addEffect(0, 5, 1, 0, 0, "SPAWNER", c.targetLayer);
        drawAllLayers();
        const Ran spawned{"IDLE", c.targetLayer, 100 + c.targetLayer, false};
        EXPECT_EQ(std::count(ranLog.begin(), ranLog.end(), spawned), c.runsInSameDraw ? 1 : 0);
        ranLog.clear();
        drawAllLayers();
        EXPECT_EQ(std::count(ranLog.begin(), ranLog.end(), spawned), c.targetLayer == 10 ? 0 : 1);
        EXPECT_EQ(effectManager.layerCount(c.targetLayer), c.targetLayer == 5 ? 2 : 1);  // the spawner stays
    }
}

TEST_F(EffectPool, TheWalkTellsWhichRecordItRunsNext) {
    peeks.clear();
    effectManager.addEffect(0, 0, 1, 0, 0, "PEEK", 0);
    effectManager.addEffect(0, 1, 2, 0, 0, "PEEK", 0);  // another layer, between them
    effectManager.addEffect(0, 0, 3, 0, 0, "FINISHAT", 1);
    effectManager.addEffect(0, 0, 4, 0, 0, "PEEK", 0);
    effectManager.addEffect(0, 0, 5, 0, 0, "PEEKADD", 0);
    EXPECT_EQ(effectManager.nextInWalk(), nullptr);  // outside a walk
    effectManager.updateLayer(0);
    // The record added during the walk waits for the next one, so the walk's last record has none after it.
    EXPECT_EQ(peeks, (std::vector<int>{3, 5, -1}));
    peeks.clear();
    effectManager.updateLayer(0);
    // The finished record is gone; the added one now runs after the one that added it.
    EXPECT_EQ(peeks, (std::vector<int>{4, 5, 100}));
    EXPECT_EQ(effectManager.nextInWalk(), nullptr);
}

TEST_F(EffectPool, RecordFinishedByAnotherRunsOnceMore) {
    // Victim behind the killer: it still runs in the same walk, then goes.
    effectManager.addEffect(0, 0, 1, 0, 0, "KILLER", 2);
    effectManager.addEffect(0, 0, 2, 0, 0, "IDLE", 0);
    effectManager.updateLayer(0);
    EXPECT_EQ(ranLog, (std::vector<Ran>{{"KILLER", 0, 1, false}, {"IDLE", 0, 2, false}}));
    EXPECT_EQ(effectManager.count(), 0);

    // Victim ahead of the killer: it runs once more in the next walk.
    ranLog.clear();
    effectManager.addEffect(0, 0, 2, 0, 0, "IDLE", 0);
    effectManager.addEffect(0, 0, 1, 0, 0, "KILLER", 2);
    effectManager.updateLayer(0);
    EXPECT_EQ(tagsInPool(), (std::vector<int>{2}));
    effectManager.updateLayer(0);
    EXPECT_EQ(ranLog.back(), (Ran{"IDLE", 0, 2, false}));
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(EffectPool, UnknownKeysAreInertAndCountedUntilAClear) {
    effectManager.addEffect(0, 0, 1, 0, 0, "NOSUCHKEY", 0);
    effectManager.addEffect(0, 0, 2, 0, 0, "idle", 0);   // keys are case-sensitive
    effectManager.addEffect(0, 0, 3, 0, 0, "CHOBJ", 0);  // a boss-challenge object in a story stage
    for (int i = 0; i < 5; ++i) drawAllLayers();
    EXPECT_TRUE(ranLog.empty());
    EXPECT_EQ(effectManager.layerCount(0), 3);
    for (const Effect& e : effectManager.records()) EXPECT_EQ(e.frame, 0);
    effectManager.clear();
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(EffectPool, ChallengeChainRunsAfterTheFirstOnlyAboveType15) {
    effectManager.addEffect(0, 3, 1, 0, 0, "IDLE", 0);
    effectManager.addEffect(0, 3, 2, 0, 0, "CHOBJ", 0);
    for (int type : {15, 16, 22}) {
        SCOPED_TRACE(type);
        stageManager.stageType = type;
        ranLog.clear();
        effectManager.updateLayer(3);
        std::vector<Ran> expected{{"IDLE", 3, 1, false}};
        if (type > 15) expected.push_back({"CHOBJ", 3, 2, true});
        EXPECT_EQ(ranLog, expected);
    }
}

TEST_F(EffectPool, GrowingPastTheUsualLoadInsideAWalkKeepsRecordsInPlace) {
    effectManager.addEffect(0, 2, 1, 0, 0, "FLOOD", 0);
    effectManager.addEffect(0, 2, 2, 0, 0, "FINISHAT", 1);
    effectManager.updateLayer(2);
    // Both older records ran; none of the 3000 new ones did.
    EXPECT_EQ(ranLog.size(), 2u);
    EXPECT_EQ(effectManager.count(), 3001);
    const Effect& flood = effectManager.records()[0];
    EXPECT_EQ(flood.key, "FLOOD");
    EXPECT_EQ(flood.work[0], 42.0);
    EXPECT_EQ(flood.x, 12.5);
    EXPECT_EQ(effectManager.layerCount(2), 3001);
}

TEST_F(EffectPool, ClearInsideAWalkStopsItAndKeepsLaterAdds) {
    effectManager.addEffect(0, 0, 1, 0, 0, "CLEARER", 0);
    effectManager.addEffect(0, 0, 2, 0, 0, "IDLE", 0);
    effectManager.updateLayer(0);
    EXPECT_EQ(ranLog.size(), 1u);
    EXPECT_EQ(tagsInPool(), (std::vector<int>{9}));
    EXPECT_EQ(effectManager.layerCount(0), 1);
    EXPECT_EQ(effectManager.count(), 1);
}

TEST_F(EffectPool, WhatARecordOwnsIsGivenBackWhenItFinishesOrThePoolIsCleared) {
    UseHeadlessBackend();
    destroyed = 0;
    const int first = CreateBlankImage(8, 8, 0);
    const int second = CreateBlankImage(8, 8, 0);
    effectManager.addEffect(0, 0, 1, 0, 0, "OWNER", 1);  // finishes on its first pass
    effectManager.records().back().ownedImage = first;
    effectManager.addEffect(0, 0, 2, 0, 0, "OWNER", 99);
    effectManager.records().back().ownedImage = second;
    int w = 0, h = 0;
    effectManager.updateLayer(0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ReadImageSize(first, &w, &h), -1);
    EXPECT_EQ(ReadImageSize(second, &w, &h), 0);
    effectManager.clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(ReadImageSize(second, &w, &h), -1);
}

}  // namespace
