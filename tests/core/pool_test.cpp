// The pool's pass rule and its logical view.
#include "core/pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rec {
    int v = 0;
    bool dead = false;
};

// The logical view through indexing, checked against the straight walk of the draws (inside a pass, with its
// gap, as outside one).
std::vector<int> values(Pool<Rec>& p) {
    std::vector<int> out, walked;
    for (const Rec& r : p) out.push_back(r.v);
    p.forEachUnchanged([&](Rec& r) { walked.push_back(r.v); });
    EXPECT_EQ(walked, out);
    return out;
}

TEST(Pool, AddIsRefusedAtTheCapAndTheCounterFollows) {
    int live = -1;
    Pool<Rec> p(3, &live);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(p.add(Rec{1}), 0);
    EXPECT_EQ(p.add(Rec{2}), 1);
    EXPECT_EQ(p.add(Rec{3}), 2);
    EXPECT_EQ(p.add(Rec{4}), -1);
    EXPECT_EQ(live, 3);
    EXPECT_EQ(values(p), (std::vector<int>{1, 2, 3}));
}

TEST(Pool, PassVisitsEachRecordPresentAtEntryOnceAndKeepsOrder) {
    int live = 0;
    Pool<Rec> p(10, &live);
    for (int i = 0; i < 6; ++i) p.add(Rec{i});
    std::vector<int> visited;
    std::vector<std::vector<int>> views;
    p.pass([&](Rec& r, int idx) {
        visited.push_back(r.v);
        EXPECT_EQ(p[idx].v, r.v);       // the logical index names the record being stepped
        if (r.v == 1) p.add(Rec{100});  // waits for the next pass
        views.push_back(values(p));
        return r.v % 2 == 0;  // even ones die
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // What a behaviour sees while walking the pool: removals done on the spot, appends at the end.
    EXPECT_EQ(views[1], (std::vector<int>{1, 2, 3, 4, 5, 100}));
    EXPECT_EQ(views[3], (std::vector<int>{1, 3, 4, 5, 100}));
    EXPECT_EQ(values(p), (std::vector<int>{1, 3, 5, 100}));
    EXPECT_EQ(live, 4);
    visited.clear();
    p.pass([&](Rec& r, int) {
        visited.push_back(r.v);
        return false;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 5, 100}));
}

TEST(Pool, LiveCountDuringAPassDropsAtEachDeadStep) {
    int live = 0;
    Pool<Rec> p(10, &live);
    for (int i = 0; i < 4; ++i) p.add(Rec{i});
    std::vector<int> seen;
    p.pass([&](Rec&, int) {
        seen.push_back(live);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(live, 0);
}

TEST(Pool, CapDuringAPassCountsTheLogicalSize) {
    int live = 0;
    Pool<Rec> p(4, &live);
    for (int i = 0; i < 4; ++i) p.add(Rec{i});
    int accepted = 0;
    p.pass([&](Rec& r, int) {
        if (r.v == 0) return true;  // one dies: room for exactly one add
        if (p.add(Rec{10 + r.v}) >= 0) ++accepted;
        return false;
    });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(values(p), (std::vector<int>{1, 2, 3, 11}));
}

TEST(Pool, RemoveIfInsideAPassKeepsTheSteppedRecordInPlace) {
    int live = 0;
    Pool<Rec> p(10, &live);
    for (int i = 0; i < 6; ++i) p.add(Rec{i});
    std::vector<int> visited, removedOrder;
    p.pass([&](Rec& r, int) {
        visited.push_back(r.v);
        if (r.v == 2) {
            p.add(Rec{50});
            Rec* self = &r;
            p.removeIf([&](Rec& x) {
                if (x.v % 2 == 1 || x.v == 2 || x.v == 50) {
                    removedOrder.push_back(x.v);
                    return true;
                }
                return false;
            });
            EXPECT_EQ(self->v, 2);  // still alive while its step runs
            EXPECT_EQ(values(p), (std::vector<int>{0, 4}));
            EXPECT_EQ(live, 2);
        }
        return false;
    });
    EXPECT_EQ(removedOrder, (std::vector<int>{1, 2, 3, 5, 50}));
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(values(p), (std::vector<int>{0, 4}));
}

TEST(Pool, ClearInsideAPassEndsThePass) {
    int live = 0;
    Pool<Rec> p(10, &live);
    for (int i = 0; i < 5; ++i) p.add(Rec{i});
    std::vector<int> visited;
    p.pass([&](Rec& r, int) {
        visited.push_back(r.v);
        if (r.v == 1) p.clear();
        return false;
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1}));
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(live, 0);
}

// Plain-byte records of a size that is not a whole number of 16-byte pieces move whole: every byte of every
// record survives the moves of a pass, a removal inside it and the closing of the gap.
TEST(Pool, WideRecordsMoveEveryByte) {
    struct Wide {
        int v = 0;
        unsigned char bytes[68] = {};  // 72 bytes, no padding: four pieces and a tail
    };
    static_assert(sizeof(Wide) % 16 != 0 && sizeof(Wide) > 64);
    const auto filled = [](int v) {
        Wide w;
        w.v = v;
        for (std::size_t i = 0; i < sizeof w.bytes; ++i) w.bytes[i] = static_cast<unsigned char>(v * 31 + i);
        return w;
    };
    const auto intact = [&](const Wide& w) {
        const Wide want = filled(w.v);
        return std::memcmp(&w, &want, sizeof w) == 0;
    };
    int live = 0;
    Pool<Wide> p(20, &live);
    for (int i = 0; i < 12; ++i) p.add(filled(i));
    p.pass([&](Wide& w, int) {
        if (w.v == 4) p.add(filled(50));
        if (w.v == 6) p.removeIf([](const Wide& o) { return o.v == 9 || o.v == 2; });
        return w.v % 3 == 0;
    });
    std::vector<int> order;
    for (const Wide& w : p) {
        order.push_back(w.v);
        EXPECT_TRUE(intact(w)) << w.v;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 4, 5, 7, 8, 10, 11, 50}));
    EXPECT_EQ(live, 8);
}

// Records that own memory, through many passes that lose some and gain others, and removals outside a pass:
// the holes left behind are closed from time to time by moving records, and each pass must still see the
// order, and the contents, that a plain list with removals on the spot would hold.
TEST(Pool, OrderAndContentsSurviveTheClosingOfHoles) {
    struct Named {
        int v = 0;
        std::string name;
    };
    const auto nameOf = [](int v) { return "record number " + std::to_string(v) + " with a long name"; };
    int live = 0;
    Pool<Named> p(6, &live);
    std::vector<int> model;
    int next = 0;
    for (int round = 0; round < 60; ++round) {
        while (p.add(Named{next, nameOf(next)}) >= 0) model.push_back(next++);
        std::vector<int> seen;
        p.pass([&](Named& r, int) {
            seen.push_back(r.v);
            EXPECT_EQ(r.name, nameOf(r.v));
            return (r.v + round) % 3 == 0;
        });
        EXPECT_EQ(seen, model);
        std::erase_if(model, [&](int v) { return (v + round) % 3 == 0; });
        if (round % 7 == 0) {
            p.removeIf([](const Named& r) { return r.v % 5 == 0; });
            std::erase_if(model, [](int v) { return v % 5 == 0; });
        }
        std::vector<int> now;
        for (const Named& r : p) {
            now.push_back(r.v);
            EXPECT_EQ(r.name, nameOf(r.v));
        }
        ASSERT_EQ(now, model) << "round " << round;
        EXPECT_EQ(live, static_cast<int>(model.size()));
    }
}

}  // namespace
