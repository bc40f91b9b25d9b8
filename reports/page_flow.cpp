/*
 * Lays parts out on pages in one pass, keeping count of the height left on the current page.
 * Blocks move on whole; tables are cut into pieces by how many rows fit under a repeated heading.
 * With no parts the plan is still one empty page.
 */
#include "reports/page_flow.h"

#include <algorithm>
#include <cmath>

namespace reports {

PagePlan PlanPages(const std::vector<FlowPart>& parts, double page_height) {
    PagePlan pages(1);
    double left = page_height;
    const auto next_page = [&] {
        pages.emplace_back();
        left = page_height;
    };
    // A little room for rounding, so that a row that just fits is not pushed on.
    constexpr double kSlack = 1e-6;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const FlowPart& part = parts[p];
        if (!part.table) {
            if (part.height > left + kSlack && !pages.back().empty()) next_page();
            pages.back().push_back({p, 0, 0, 0});
            left -= part.height;
            continue;
        }
        const std::size_t bands = std::max<std::size_t>(part.bands, 1);
        for (std::size_t first = 0;;) {
            // The comparison keeps a negative height out of the unsigned cast. With 100 left,
            // heading 10, row 4 and two bands, 22 rows fit a band: of 50 rows, 44 go here and 6,
            // three a band, on the next page.
            std::size_t fit = left < part.heading + part.row - kSlack
                                  ? 0
                                  : static_cast<std::size_t>(
                                        std::floor((left - part.heading + kSlack) / part.row));
            // Tries again on a fresh page. That page is empty, so this branch cannot repeat and
            // the loop ends even if no row fits.
            if (fit == 0 && !pages.back().empty()) {
                next_page();
                continue;
            }
            fit = std::max<std::size_t>(fit, 1);
            const std::size_t count = std::min(fit * bands, part.rows - first);
            const std::size_t per_band = (count + bands - 1) / bands;
            pages.back().push_back({p, first, count, per_band});
            // A table without rows still takes the height of one row.
            left -=
                part.heading + part.row * static_cast<double>(std::max<std::size_t>(per_band, 1));
            first += count;
            if (first >= part.rows) break;
            next_page();
        }
    }
    return pages;
}

}  // namespace reports
