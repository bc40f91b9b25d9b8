// The names of a workbook's sheets.
#include "shell/workbook/sheet_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Source names go through one function that makes a sheet's name, and another makes room in such a
// name for a number. The first drops folders and the extension, puts an underscore for each
// character or stray byte that cannot stay, and cuts to 31 characters, not bytes: one letter, 20 x
// and 15 letters more are 36 characters, of which the last five go.
TEST(SheetNames, NamedAfterTheSourceWithinTheSpreadsheetsRules) {
    const struct {
        std::string source;
        std::string sheet;
    } cases[] = {
        {"A0001.s12", "A0001"},
        {"/data/charging/A0001.s12", "A0001"},
        {"C:\\data\\M0301.S12", "M0301"},
        {"no-extension", "no-extension"},
        {".hidden", ".hidden"},
        {"a.b.s12", "a.b"},
        {"x[1]:y*z?.s12", "x_1__y_z_"},
        {"'quoted'.s12", "quoted"},
        {"''.s12", "sheet"},
        {".s12", ".s12"},
        {"-", "standard input"},
        {"tab\there.s12", "tab_here"},
        {std::string("bad\xFF\xC3(byte.s12"), "bad__(byte"},
        {"счётчики 日本.s12", "счётчики 日本"},
        {std::string(40, 'x') + ".s12", std::string(31, 'x')},
        {std::string(40, "ж"[0]) + ".s12", std::string(31, '_')},
        {"ж" + std::string(20, 'x') + "жжжжжжжжжжжжжжж.s12",
         "ж" + std::string(20, 'x') + "жжжжжжжжжж"},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetNameOf(c.source), c.sheet) << c.source;
}

TEST(SheetNames, FurtherSheetsAreNumberedWithinThirtyOneCharacters) {
    // The first sheet keeps the plain name; numbers show from 2 on.
    EXPECT_EQ(NumberedSheetName("calls", 1), "calls");
    EXPECT_EQ(NumberedSheetName("calls", 2), "calls (2)");
    EXPECT_EQ(NumberedSheetName("calls", 12), "calls (12)");
    EXPECT_EQ(NumberedSheetName(std::string(31, 'x'), 3), std::string(27, 'x') + " (3)");
    // The suffix takes six characters here, so 25 of the 30 stay.
    EXPECT_EQ(NumberedSheetName(std::string(30, 'x'), 100), std::string(25, 'x') + " (100)");
    EXPECT_EQ(NumberedSheetName("жжжжжжжжжжжжжжжжжжжжжжжжжжжжжжж", 2),
              "жжжжжжжжжжжжжжжжжжжжжжжжжжж (2)");
    // A cut that would end in a blank or a quote drops it.
    EXPECT_EQ(NumberedSheetName(std::string(26, 'x') + " yyyy", 2), std::string(26, 'x') + " (2)");
    // Cut to 27 characters, the name would end in the quote; without it, 26 and the suffix's four
    // make 30.
    EXPECT_EQ(NumberedSheetName(std::string(26, 'x') + "'yyyy", 2), std::string(26, 'x') + " (2)");
}

}  // namespace
