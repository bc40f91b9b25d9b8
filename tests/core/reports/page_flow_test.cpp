// The plan of a report's pages: blocks whole, tables cut into pieces that fill the pages with
// their heading on each, rows in bands, and the cases at the edges.
#include "reports/page_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using reports::FlowPart;
using reports::PagePlan;

FlowPart Block(double height) {
    FlowPart part;
    part.height = height;
    return part;
}

FlowPart Table(std::size_t rows, std::size_t bands = 1) {
    FlowPart part;
    part.table = true;
    part.heading = 10;
    part.row = 5;
    part.rows = rows;
    part.bands = bands;
    return part;
}

// "part:first+count/per_band" for each piece, pages apart by "|".
std::string Shown(const PagePlan& plan) {
    std::string text;
    for (const auto& page : plan) {
        if (!text.empty()) text += "|";
        for (const reports::PagePiece& piece : page) {
            // Appended one by one: GCC 12 warns of a false overlap in a chain of "+" here.
            text.append(" ").append(std::to_string(piece.part));
            text.append(":").append(std::to_string(piece.first));
            text.append("+").append(std::to_string(piece.count));
            text.append("/").append(std::to_string(piece.per_band));
        }
    }
    return text;
}

TEST(PageFlow, PlansBlocksAndTables) {
    struct Case {
        const char* what;
        std::vector<FlowPart> parts;
        const char* plan;
    };
    const Case cases[] = {
        {"blocks that fit", {Block(40), Block(60)}, " 0:0+0/0 1:0+0/0"},
        {"a block that does not fit begins a page", {Block(60), Block(41)}, " 0:0+0/0| 1:0+0/0"},
        {"a block higher than a page", {Block(150), Block(10)}, " 0:0+0/0| 1:0+0/0"},
        // 100 mm: a heading of 10 and 18 rows of 5.
        {"a table over pages", {Table(40)}, " 0:0+18/18| 0:18+18/18| 0:36+4/4"},
        {"a table that exactly fills a page", {Table(18)}, " 0:0+18/18"},
        {"a table after a block", {Block(50), Table(20)}, " 0:0+0/0 1:0+8/8| 1:8+12/12"},
        {"no room for a row under the heading", {Block(86), Table(3)}, " 0:0+0/0| 1:0+3/3"},
        {"rows in bands", {Table(50, 2)}, " 0:0+36/18| 0:36+14/7"},
        {"an empty table: its heading and a row's room", {Block(80), Table(0)}, " 0:0+0/0 1:0+0/0"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(reports::PlanPages(c.parts, 100)), c.plan) << c.what;
}

TEST(PageFlow, EveryRowOnceInOrder) {
    for (const std::size_t rows : {1u, 17u, 118u, 119u, 1000u}) {
        const PagePlan plan = reports::PlanPages({Block(33), Table(rows, 3)}, 100);
        std::size_t next = 0;
        for (const auto& page : plan) {
            for (const reports::PagePiece& piece : page) {
                if (piece.part != 1) continue;
                EXPECT_EQ(piece.first, next);
                EXPECT_LE(piece.per_band * 3, 3 * 18u);
                EXPECT_GE(piece.per_band * 3, piece.count);
                next += piece.count;
            }
        }
        EXPECT_EQ(next, rows);
    }
}

}  // namespace
