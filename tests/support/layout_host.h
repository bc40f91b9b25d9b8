// A layout choice fixed when it is made: for driving a converter outside a conversion run
// (benchmarks, fuzzing, tests).
#pragma once

#include "common/layout_choice.h"

class LayoutHost final : public LayoutChoice {
public:
    explicit LayoutHost(bool table) : table_(table) {}
    bool TableLayoutChosen() override { return table_; }

private:
    bool table_;
};
