// What a workbook makes of each column of the CSV rows it is given: which fields are counts,
// times of day, durations or text, and how many characters each shows at most. One value per
// kind of CSV (a conversion's or an answer's), handed in by the program with its file types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class CellKind : std::uint8_t {
    // Always a text cell holding the field as it is: identifiers (subscriber numbers, A- and
    // B-numbers, counters, dates), codes and notes.
    kText,
    // A whole number (an optional '-' and 1 to 15 digits) as a number cell, right-aligned;
    // any other field as text.
    kCount,
    // "hhmmss", a time of day: a number shown as hh:mm:ss when the hours are below 24 and the
    // minutes and seconds below 60; any other field as text.
    kClockTime,
    // "hhmmss", a length of time: a number shown as hh:mm:ss when the minutes and seconds are
    // below 60; any other field as text. The workbook puts a column of its seconds after it.
    kDuration,
};

struct WorkbookColumn {
    CellKind kind = CellKind::kText;
    // The most characters that the column's cells show (a time as hh:mm:ss: 8).
    std::uint8_t widest = 0;
    // A summed column is a number only when every summed column of its row is one (a call's
    // duration and pulses go into sums together, or neither does).
    bool summed = false;
};

struct WorkbookColumns {
    std::vector<WorkbookColumn> columns;  // the CSV's columns, in order
    // The header of the seconds column that follows a duration.
    std::string seconds_header = "SECONDS";
    // The most characters of a seconds cell.
    std::uint8_t seconds_widest = 6;
};
