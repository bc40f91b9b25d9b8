#include "shell/run/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// As `ls --quoting-style=shell-escape` shows names, except that names of printable UTF-8 stay
// as they are, also with spaces or quotes.
TEST(QuotedNameTest, OnlyNamesThatCannotBeSeenAreQuoted) {
    struct Case {
        std::string name;
        const char* shown;
    };
    const Case cases[] = {
        {"in.s12", "in.s12"},
        {"/data/Январь 01.s12", "/data/Январь 01.s12"},
        {"it's $HOME", "it's $HOME"},
        {"", "''"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\nx", "''$'\\n''x'"},
        {"x\n", "'x'$'\\n'"},
        {"a\n\tb", "'a'$'\\n\\t''b'"},
        {"\x1B[31mred", "''$'\\033''[31mred'"},
        {"x\ns12conv: it's done", "'x'$'\\n''s12conv: it'\\''s done'"},
        {std::string("a\0b", 3), "'a'$'\\000''b'"},
        {"\x7F", "''$'\\177'"},
        // Bytes that are not UTF-8: a lone continuation byte, a lead byte without its
        // continuation, an overlong form, a surrogate, a code point above U+10FFFF.
        {"\xFF\xFE", "''$'\\377\\376'"},
        {"a\x80", "'a'$'\\200'"},
        {"\xD0", "''$'\\320'"},
        {"\xC0\xAF", "''$'\\300\\257'"},
        {"\xE0\x80\xAF", "''$'\\340\\200\\257'"},
        {"\xF0\x80\x80\xAF", "''$'\\360\\200\\200\\257'"},
        {"\xED\xA0\x80", "''$'\\355\\240\\200'"},
        {"\xF4\x90\x80\x80", "''$'\\364\\220\\200\\200'"},
        // C1 control characters, which some terminals obey.
        {"\xC2\x85", "''$'\\302\\205'"},
        {"\xC2\x9B"
         "2J",
         "''$'\\302\\233''2J'"},
        {"\xC2\xA0", "\xC2\xA0"},  // the first character after them is printable
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedName(c.name), c.shown) << c.shown;
    }
}

}  // namespace
