// The records that s12conv's --number and --dates choose: numbers given whole or, with a
// trailing "*", as a prefix, and a period of days given as MMDD-MMDD (through the year's end
// when the first day comes after the last, as the records carry no year). A record is chosen
// when its number is one of the numbers (any, when none is given) and its day lies in the
// period (any, when none is given).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class RecordChoice {
public:
    // Adds a number as the option gives it: "37004815", or "3700*" for every number that
    // begins so.
    void AddNumber(std::string_view pattern);
    // The days from `first` to `last`, each "MMDD".
    void SetDates(std::string_view first, std::string_view last);

    // Whether anything was given: without it every record is chosen.
    bool Any() const { return !numbers_.empty() || !first_day_.empty(); }
    bool HasNumbers() const { return !numbers_.empty(); }
    bool HasDates() const { return !first_day_.empty(); }

    // `number`: a record's number cell as the table shows it.
    bool NumberChosen(std::string_view number) const;
    // False when no number chosen can begin with `first`, the first character of a cell.
    bool MayBeginWith(char first) const;
    // False when no number chosen can have `c` at `place` of a cell longer than `place`.
    bool MayHold(std::size_t place, char c) const;
    // `mmdd`: a record's date cell; one that is no day of the year is never chosen when a
    // period is given.
    bool DateChosen(std::string_view mmdd) const;

    // The order of a day in the period: 0 for the days of its first year, 1 for those after
    // the year's end (a period such as 1225-0105); 0 without a period.
    int YearOf(std::string_view mmdd) const;

    // What was chosen, for a report's head: "37004815, 3700*" and "0301-0331".
    std::string NumbersText() const;
    std::string DatesText() const;

private:
    struct Pattern {
        std::string text;
        bool prefix;
    };
    std::vector<Pattern> numbers_;
    std::string first_day_, last_day_;
};

// Checks the value of --number for a type whose numbers have `width` characters: not empty,
// printable ASCII, no longer than the number (its "*" not counted; a "*" before the last
// character is the cell's own). False with the reason, which names no value, in `error`.
bool CheckNumberPattern(std::string_view pattern, std::size_t width, std::string& error);

// Reads the value of --dates, "MMDD-MMDD", each a day of the year (0229 included). False with
// the reason in `error`, which names no value.
bool ReadDates(std::string_view text, std::string& first, std::string& last, std::string& error);

// True for "MMDD" of a day of the year (0229 included).
bool IsDayOfYear(std::string_view mmdd);
