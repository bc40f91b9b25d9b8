#include "shell/run/unfinished_name.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/run/quoted_name.h"

namespace {

TEST(UnfinishedName, SaysWhatItIsAndFitsEveryLeaf) {
    EXPECT_EQ(UnfinishedName("out.csv", 0x1a2b3c4d), "out.csv.unfinished-1a2b3c4d");
    EXPECT_EQ(UnfinishedName("", 0), ".unfinished-00000000");
    // A leaf near the limit is cut, never inside a character: "ж" is two bytes, and the cut
    // falls after a whole one or inside one.
    std::string cyrillic;
    for (int i = 0; i < 200; ++i) cyrillic += "ж";
    for (const std::string& leaf :
         {std::string(250, 'x'), std::string(255, 'y'), cyrillic, "x" + cyrillic}) {
        const std::string name = UnfinishedName(leaf, 0xffffffff);
        EXPECT_LE(name.size(), kMaxOwnName) << leaf.size();
        EXPECT_GE(name.size(), kMaxOwnName - 1) << leaf.size();
        EXPECT_EQ(QuotedName(name), name) << "cut inside a character";
        EXPECT_EQ(leaf.rfind(name.substr(0, name.size() - 20), 0), 0u);
        EXPECT_TRUE(IsUnfinishedNameOf(name, leaf));
    }
}

TEST(UnfinishedName, OnlyNamesOfTheLeafAreFound) {
    const struct {
        const char* name;
        bool found;
        bool ignoring_case;
    } cases[] = {
        {"out.csv.unfinished-0123abcd", true, true},
        {"OUT.CSV.unfinished-0123abcd", false, true},
        {"out.csv.unfinished-0123abc", false, false},     // a digit short
        {"out.csv.unfinished-0123abcde", false, false},   // one too many
        {"out.csv.unfinished-0123ABCD", false, false},    // not as made
        {"out.csv.unfinished-0123abcg", false, false},
        {"out.csv", false, false},
        {"xout.csv.unfinished-0123abcd", false, false},
        {"out.csv.partial-0123abcd", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUnfinishedNameOf(c.name, "out.csv"), c.found) << c.name;
        EXPECT_EQ(IsUnfinishedNameOf(c.name, "out.csv", true), c.ignoring_case) << c.name;
    }
}

}  // namespace
