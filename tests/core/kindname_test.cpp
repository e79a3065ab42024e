// A record's kind name: kept in place up to 30 characters and once for the run beyond, it must read, compare
// and survive a plain-bytes copy (what the pools do when they move a record) like the text it was given.
#include "core/kindname.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

TEST(KindNameTest, ReadsComparesAndCopiesAsPlainBytesAtEveryLength) {
    const std::string names[] = {"",
                                 "NORMAL",
                                 "SeffectManagerIHOMING",
                                 std::string(30, 'A'),
                                 std::string(31, 'B'),
                                 std::string(200, 'C') + "TAIL"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        KindName k = name;
        KindName copy;
        std::memcpy(static_cast<void*>(&copy), &k, sizeof k);
        k = "OVERWRITTEN";  // the original changing must not change the copy
        EXPECT_EQ(copy.view(), name);
        EXPECT_TRUE(copy == name);
        EXPECT_TRUE(copy == name.c_str());
        EXPECT_FALSE(copy == name + "X");
        EXPECT_EQ(std::string(copy.c_str()), name);
        EXPECT_EQ(copy.size(), name.size());
        EXPECT_EQ(copy.empty(), name.empty());
        EXPECT_EQ(std::string(copy), name);
        std::ostringstream os;
        os << copy;
        EXPECT_EQ(os.str(), name);
        EXPECT_EQ(k, "OVERWRITTEN");
        EXPECT_EQ(k + std::string_view(" lap 2"), "OVERWRITTEN lap 2");
    }
    // The same long name twice is one text, equal either way.
    const KindName a = std::string(40, 'Z'), b = std::string(40, 'Z');
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == KindName(std::string(41, 'Z')));
}

}  // namespace
