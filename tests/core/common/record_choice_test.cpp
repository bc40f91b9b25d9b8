// The records that --number and --dates choose, and the checks of the options' values.
#include "common/record_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecordChoice, NumbersWholeOrAsPrefix) {
    RecordChoice choice;
    EXPECT_FALSE(choice.Any());
    EXPECT_TRUE(choice.NumberChosen("37004815"));
    choice.AddNumber("37004815");
    choice.AddNumber("12*");
    EXPECT_TRUE(choice.Any());
    struct Case {
        const char* number;
        bool chosen;
    };
    for (const Case& c :
         {Case{"37004815", true}, Case{"3700481", false}, Case{"370048150", false},
          Case{"12000000", true}, Case{"12", true}, Case{"1", false}, Case{"21000000", false}}) {
        EXPECT_EQ(choice.NumberChosen(c.number), c.chosen) << c.number;
    }
    EXPECT_EQ(choice.NumbersText(), "37004815, 12*");
    EXPECT_TRUE(choice.DateChosen("9999"));  // no period: every day, a damaged one too
}

// Whether a number chosen may hold a character at a place: never false for a place and a
// character of a number that NumberChosen takes (the cells' filter relies on it), false where
// no number chosen can.
TEST(RecordChoice, WhatAPlaceMayHold) {
    RecordChoice none;
    EXPECT_TRUE(none.MayHold(7, 'x'));
    RecordChoice choice;
    choice.AddNumber("37004815");
    choice.AddNumber("12*");
    choice.AddNumber("3701");  // whole and shorter than a cell of 8: no cell of 8 is it
    struct Case {
        std::size_t place;
        char c;
        bool may;
    };
    for (const Case& c :
         {Case{0, '3', true}, Case{0, '1', true}, Case{0, '2', false}, Case{1, '7', true},
          Case{1, '2', true}, Case{1, '3', false}, Case{2, '0', true},
          Case{2, 'F', true},  // past "12": anything
          Case{3, '1', true}, Case{7, '5', true}, Case{7, '#', true}, Case{8, 'x', true}}) {
        EXPECT_EQ(choice.MayHold(c.place, c.c), c.may) << c.place << " " << c.c;
    }
    RecordChoice whole;
    whole.AddNumber("37004815");
    EXPECT_TRUE(whole.MayHold(7, '5'));
    EXPECT_FALSE(whole.MayHold(7, '4'));
    EXPECT_FALSE(whole.MayHold(8, '5'));  // a longer cell is never the number
    RecordChoice any;
    any.AddNumber("*");
    EXPECT_TRUE(any.MayHold(0, '#'));
    // Every place of every cell that is chosen may hold its character.
    for (const char* cell : {"37004815", "12000000", "12F#*ABC"}) {
        ASSERT_TRUE(choice.NumberChosen(cell)) << cell;
        for (std::size_t place = 0; place < 8; ++place)
            EXPECT_TRUE(choice.MayHold(place, cell[place])) << cell << " " << place;
    }
}

TEST(RecordChoice, PeriodsWithinAYearAndThroughItsEnd) {
    struct Case {
        const char* first;
        const char* last;
        const char* day;
        bool chosen;
        int year;
    };
    const Case cases[] = {
        {"0301", "0331", "0301", true, 0},  {"0301", "0331", "0331", true, 0},
        {"0301", "0331", "0228", false, 0}, {"0301", "0331", "0401", false, 0},
        {"0315", "0315", "0315", true, 0},  {"1225", "0105", "1231", true, 0},
        {"1225", "0105", "0101", true, 1},  {"1225", "0105", "0105", true, 1},
        {"1225", "0105", "0106", false, 1}, {"1225", "0105", "1224", false, 1},
        {"0101", "1231", "1332", false, 0},  // no day of the year
        {"0101", "1231", "03A5", false, 0},
    };
    for (const Case& c : cases) {
        RecordChoice choice;
        choice.SetDates(c.first, c.last);
        EXPECT_EQ(choice.DateChosen(c.day), c.chosen) << c.first << "-" << c.last << " " << c.day;
        if (c.chosen) {
            EXPECT_EQ(choice.YearOf(c.day), c.year) << c.day;
        }
    }
}

TEST(RecordChoice, OptionValues) {
    std::string first, last, error;
    EXPECT_TRUE(ReadDates("0229-0301", first, last, error));
    EXPECT_EQ(first + last, "02290301");
    for (const char* bad : {"0301", "0301-031", "0301_0331", "0230-0301", "0001-0101", "1301-1302",
                            "0132-0201", "03a1-0331"}) {
        error.clear();
        EXPECT_FALSE(ReadDates(bad, first, last, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    struct Case {
        const char* pattern;
        bool valid;
    };
    for (const Case& c :
         {Case{"37004815", true}, Case{"3700481*", true}, Case{"*", true}, Case{"370048151", false},
          Case{"37004815*", true}, Case{"", false}, Case{"12 3", false}, Case{"12\x7F", false},
          Case{"\xD0\x96", false}, Case{"#*12", true}}) {
        error.clear();
        EXPECT_EQ(CheckNumberPattern(c.pattern, 8, error), c.valid) << c.pattern;
        EXPECT_EQ(error.empty(), c.valid);
    }
}

}  // namespace
