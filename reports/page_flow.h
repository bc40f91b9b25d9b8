// The report's pages planned before anything is written, so that every page can say "page k
// of n" and the printout is the same in every browser: the parts of a report one after the
// other, each block whole on one page, each table of rows cut into pieces that fill the pages,
// its heading repeated on each, its rows side by side in bands where the page is wide enough.
// Heights are in millimetres.
#pragma once

#include <cstddef>
#include <vector>

namespace reports {

struct FlowPart {
    // A block (a chart, the facts): its height; never cut.
    double height = 0;
    // A table: its caption and heading, on every page it is on, and each row; its rows
    // (none: the heading and one row's room for a line that says so) in `bands` columns.
    bool table = false;
    double heading = 0;
    double row = 0;
    std::size_t rows = 0;
    std::size_t bands = 1;
};

// What of a part stands on a page: a block, or rows first..first+count of a table, each band
// `per_band` rows (the last band fewer).
struct PagePiece {
    std::size_t part = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t per_band = 0;
};

using PagePlan = std::vector<std::vector<PagePiece>>;

// The pages of `parts` on pages of `page_height`: a block that does not fit on what is left of
// a page begins the next one; a table goes on on the next page with its heading again. A block
// higher than a page, or a page that cannot hold one row, still gets a page of its own.
PagePlan PlanPages(const std::vector<FlowPart>& parts, double page_height);

}  // namespace reports
