#include "shell/run/unfinished_name.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/run/quoted_name.h"

namespace {

TEST(UnfinishedName, SaysWhatItIsAndFitsEveryLeaf) {
    EXPECT_EQ(UnfinishedName("out.csv"), "out.csv.orvane-unfinished");
    // A leaf near the limit is cut, never inside a character: "ж" is two bytes, and the cut
    // falls after a whole one or inside one.
    std::string cyrillic;
    for (int i = 0; i < 200; ++i) cyrillic += "ж";
    for (const std::string& leaf :
         {std::string(250, 'x'), std::string(255, 'y'), cyrillic, "x" + cyrillic}) {
        const std::string name = UnfinishedName(leaf);
        EXPECT_LE(name.size(), kMaxOwnName) << leaf.size();
        EXPECT_GE(name.size(), kMaxOwnName - 1) << leaf.size();
        EXPECT_EQ(QuotedName(name), name) << "cut inside a character";
        const std::string kept = name.substr(0, name.size() - 18);
        EXPECT_EQ(leaf.rfind(kept, 0), 0u) << "not the leaf's beginning";
        EXPECT_EQ(name.substr(kept.size()), ".orvane-unfinished");
    }
}

}  // namespace
