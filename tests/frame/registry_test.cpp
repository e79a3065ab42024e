// The name registry's remembered lookups: a CachedName must give exactly what get() gives at every moment
// (a missing key inserted with 0, the first handle kept, everything forgotten by clear()), whatever happened
// to the registry between two reads.
#include "frame/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// What the registry must hold: the documented rules on a plain map.
struct Model {
    std::map<std::string, int> keys;
    int get(const std::string& k) { return keys.emplace(k, 0).first->second; }
    void add(int h, const std::string& k) { keys.emplace(k, h); }
};

enum class Op { Add, Get, Read, Clear, AssignFresh, AssignCopy };
struct Step {
    Op op;
    const char* key;
    int handle;    // Add: the handle registered; Get and Read: the handle expected
    bool present;  // Read: whether the key is in the registry afterwards
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

const Case kCases[] = {
    {"a registered name stays as registered",
     {{Op::Add, "SHOT", 7, true},
      {Op::Read, "SHOT", 7, true},
      {Op::Add, "SHOT", 9, true},
      {Op::Read, "SHOT", 7, true}}},
    {"clear forgets a remembered handle",
     {{Op::Add, "SHOT", 7, true},
      {Op::Read, "SHOT", 7, true},
      {Op::Clear, "", 0, false},
      {Op::Read, "SHOT", 0, true},  // read after clear inserts 0, as get does
      {Op::Add, "SHOT", 5, true},
      {Op::Read, "SHOT", 0, true}}},
    {"clear then register again",
     {{Op::Add, "SHOT", 7, true},
      {Op::Read, "SHOT", 7, true},
      {Op::Clear, "", 0, false},
      {Op::Add, "SHOT", 5, true},
      {Op::Read, "SHOT", 5, true}}},
    {"a missing name read first keeps 0 after it is added",
     {{Op::Read, "LATE", 0, true},
      {Op::Add, "LATE", 3, true},
      {Op::Read, "LATE", 0, true},
      {Op::Get, "LATE", 0, true}}},
    {"a name added after another name's remembered miss",
     {{Op::Read, "MISS", 0, true},
      {Op::Add, "OTHER", 4, true},
      {Op::Read, "OTHER", 4, true},
      {Op::Read, "MISS", 0, true}}},
    {"a remembered miss after clear and add",
     {{Op::Read, "MISS", 0, true},
      {Op::Clear, "", 0, false},
      {Op::Add, "MISS", 8, true},
      {Op::Read, "MISS", 8, true}}},
    {"replaced by an empty registry",
     {{Op::Add, "SHOT", 7, true},
      {Op::Read, "SHOT", 7, true},
      {Op::AssignFresh, "", 0, false},
      {Op::Read, "SHOT", 0, true},
      {Op::Add, "SHOT", 2, true},
      {Op::Read, "SHOT", 0, true}}},
    {"replaced by a copy of another registry",
     {{Op::Add, "SHOT", 7, true},
      {Op::Read, "SHOT", 7, true},
      {Op::AssignCopy, "", 0, false},
      {Op::Read, "SHOT", 11, true}}},
};

TEST(CachedNameTest, ReadsWhatGetGivesThroughEveryChange) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        NameRegistry r;
        NameRegistry other;
        other.add(11, "SHOT");
        std::map<std::string, CachedName> names;
        auto name = [&](const char* k) -> CachedName& {
            return names.try_emplace(k, std::string_view(k)).first->second;
        };
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Op::Add:
                    r.add(s.handle, s.key);
                    break;
                case Op::Get:
                    EXPECT_EQ(r.get(s.key), s.handle) << s.key;
                    break;
                case Op::Read:
                    EXPECT_EQ(name(s.key).in(r), s.handle) << s.key;
                    EXPECT_EQ(r.contains(s.key), s.present) << s.key;
                    EXPECT_EQ(name(s.key).in(r), s.handle) << s.key << " (second read)";
                    break;
                case Op::Clear:
                    r.clear();
                    break;
                case Op::AssignFresh:
                    r = NameRegistry{};
                    break;
                case Op::AssignCopy:
                    r = other;
                    break;
            }
        }
    }
}

// The epoch moves with every change of contents, and only then: that is what lets a read skip the lookup.
TEST(CachedNameTest, EpochMovesOnEveryChangeAndOnlyThen) {
    NameRegistry r;
    const std::uint64_t start = r.epoch();
    EXPECT_NE(start, 0u);
    r.add(1, "A");
    const std::uint64_t afterAdd = r.epoch();
    EXPECT_NE(afterAdd, start);
    r.add(2, "A");  // already present: nothing changes
    r.get("A");
    EXPECT_TRUE(r.contains("A"));
    EXPECT_EQ(r.epoch(), afterAdd);
    r.get("B");  // inserted with 0
    EXPECT_NE(r.epoch(), afterAdd);
    const std::uint64_t beforeClear = r.epoch();
    r.clear();
    EXPECT_NE(r.epoch(), beforeClear);

    // Two registries never share an epoch unless one is an unchanged copy of the other.
    NameRegistry a;
    NameRegistry b;
    EXPECT_NE(a.epoch(), b.epoch());
    NameRegistry moved;
    moved.add(3, "C");
    const std::uint64_t movedEpoch = moved.epoch();
    NameRegistry target(std::move(moved));
    EXPECT_EQ(target.get("C"), 3);
    EXPECT_NE(moved.epoch(), movedEpoch);  // the source is left empty, with an epoch of its own
    EXPECT_EQ(moved.size(), 0u);
}

// One name read against two registries in turn gives each its own handle.
TEST(CachedNameTest, OneNameInTwoRegistries) {
    NameRegistry pictures;
    NameRegistry fonts;
    pictures.add(4, "LIGHT");
    fonts.add(9, "LIGHT");
    CachedName light("LIGHT");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(light.in(pictures), 4);
        EXPECT_EQ(light.in(fonts), 9);
    }
}

// A long random mix of every change against the documented rules: each read of each name matches the model.
TEST(CachedNameTest, RandomChangesMatchTheRules) {
    const std::string keys[] = {"A", "B", "C", "LONGER_KEY", ""};
    std::mt19937 rng(19);
    NameRegistry r;
    Model m;
    std::vector<CachedName> names;
    for (const std::string& k : keys) names.emplace_back(std::string_view(k));
    for (int step = 0; step < 4000; ++step) {
        const std::string& k = keys[rng() % std::size(keys)];
        switch (rng() % 8) {
            case 0: {
                const int h = static_cast<int>(rng() % 50);
                r.add(h, k);
                m.add(h, k);
                break;
            }
            case 1:
                ASSERT_EQ(r.get(k), m.get(k));
                break;
            case 2:
                if (rng() % 20 == 0) {
                    r.clear();
                    m.keys.clear();
                }
                break;
            default: {
                CachedName& n = names[rng() % names.size()];
                const std::string key(n.key());
                ASSERT_EQ(n.in(r), m.get(key)) << "step " << step << " key " << key;
                break;
            }
        }
        ASSERT_EQ(r.size(), m.keys.size()) << "step " << step;
    }
}

struct TagA {};
struct TagB {};

// A key written as a template argument has one remembered name per registry kind.
TEST(CachedNameTest, FixedKeysHaveOneSlotPerKeyAndKind) {
    CachedName& charge = nameSlot<TagA, "CHARGE">();
    EXPECT_EQ(&charge, (&nameSlot<TagA, "CHARGE">()));
    EXPECT_NE(&charge, (&nameSlot<TagB, "CHARGE">()));
    EXPECT_NE(&charge, (&nameSlot<TagA, "CHARGE2">()));
    EXPECT_EQ(charge.key(), "CHARGE");
    EXPECT_EQ((nameSlot<TagA, "最高点">().key()), "最高点");
    NameRegistry r;
    r.add(6, "CHARGE");
    EXPECT_EQ(charge.in(r), 6);
}

}  // namespace
