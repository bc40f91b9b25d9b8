// The one question a converter may ask of whoever runs it: which layout the user chose. The
// meter converter asks it once a run, when it writes its opening lines.
#pragma once

class LayoutChoice {
public:
    virtual ~LayoutChoice() = default;
    // True when the meter listing is to be written in the table layout.
    virtual bool TableLayoutChosen() = 0;
};
