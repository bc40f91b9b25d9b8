#include "shell/form/shown_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "shell/run/quoted_name.h"

namespace {

// A name a field can show stays as it is; any other is quoted as messages quote it, every byte
// that is not UTF-8 by its own escape, so that none looks like another.
TEST(ShownText, QuotesEveryNameThatAFieldCannotShow) {
    struct Case {
        std::string name, shown;
    };
    for (const Case& c : std::vector<Case>{
             {"", ""},
             {"plain.s12", "plain.s12"},
             {"Звонки 日本 😀", "Звонки 日本 😀"},
             {"it's.s12", "it's.s12"},
             {"a\xE9z", "'a'$'\\351''z'"},
             {"\xD0", "''$'\\320'"},                    // a sequence cut short
             {"\xC0\xAF", "''$'\\300\\257'"},           // an overlong form
             {"\xED\xA0\x80", "''$'\\355\\240\\200'"},  // a surrogate
             {"x\xFF.s12", "'x'$'\\377''.s12'"},
             {"a\nb.txt", "'a'$'\\n''b.txt'"},  // control characters quoted, never a blank
             {"\tx\x7F", "''$'\\t''x'$'\\177'"},
             {"a\x01\xE9", "'a'$'\\001\\351'"},
         }) {
        EXPECT_EQ(ShownText(c.name), c.shown) << c.name;
    }
}

TEST(UnquotedText, ReadsAWordAsTheShellDoes) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"", std::string()},
        {"plain.txt", std::string("plain.txt")},
        {"'x'$'\\377''.txt'2", std::string("x\xFF.txt2")},  // an edit behind the quotes
        {"1'x'$'\\377''.txt'", std::string("1x\xFF.txt")},  // and before them
        {"'it'\\''s'", std::string("it's")},
        {"$'\\a\\b\\e\\f\\n\\r\\t\\v'", std::string("\a\b\x1B\f\n\r\t\v")},
        {"$'\\\\\\'\\\"\\?'", std::string("\\'\"?")},
        {"$'\\0\\7\\101\\1012'", std::string("\0\aAA2", 5)},  // one to three octal digits
        {"$'\\x41\\xfF\\x4g'", std::string("A\xFF\x04g")},    // one or two hex digits
        {"$'\\q\\x'", std::string("\\q\\x")},                 // no escape: kept as it is
        {"a\\ b\\'c", std::string("a\\ b'c")},
        {"'C:\\x\\'$'\\t''.txt'", std::string("C:\\x\\\t.txt")},  // Windows separators
        {"C:\\x\\'a", std::string("C:\\x'a")},                    // but \' is a quote
        {"$HOME$", std::string("$HOME$")},
        {"\"quoted\"", std::string("\"quoted\"")},  // double quotes are plain characters
        {"'open", std::nullopt},
        {"$'open", std::nullopt},
        {"$'open\\'", std::nullopt},
        {"it's.txt", std::nullopt},
        {"end\\", std::string("end\\")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnquotedText(c.text), c.bytes) << c.text;
    }
}

// Every name that is quoted reads back from its quoted form, whatever its bytes.
TEST(UnquotedText, ReadsBackWhatQuotedNameWrites) {
    std::mt19937 random(33);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 24);
    int quoted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string name(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : name) c = static_cast<char>(static_cast<std::uint8_t>(byte(random)));
        const std::string shown = QuotedName(name);
        if (shown == name) continue;  // shown as it is, and read as typed
        ++quoted;
        ASSERT_EQ(UnquotedText(shown), name) << shown;
    }
    EXPECT_GT(quoted, 19000);
}

TEST(ShownName, TheFieldsTextMapsBackToTheNamesBytes) {
    ShownName plain;
    EXPECT_EQ(plain.Set("a.txt"), "a.txt");
    EXPECT_EQ(plain.NameFor("a.txt"), "a.txt");
    EXPECT_EQ(plain.NameFor("'b'.txt"), "'b'.txt");  // typed into a plain field: as typed

    ShownName odd;
    const std::string name = "/data/\xC7\xE2\xEE\xED\xEA\xE8.txt";  // CP1251
    const std::string shown = odd.Set(name);
    EXPECT_EQ(shown, "'/data/'$'\\307\\342\\356\\355\\352\\350''.txt'");
    EXPECT_EQ(odd.NameFor(shown), name);
    EXPECT_EQ(odd.NameFor(shown + "2"), name + "2");
    // The second byte deleted from the middle: only that byte goes.
    EXPECT_EQ(odd.NameFor("'/data/'$'\\307\\356\\355\\352\\350''.txt'"),
              "/data/\xC7\xEE\xED\xEA\xE8.txt");
    EXPECT_EQ(odd.NameFor("other.txt"), "other.txt");
    EXPECT_EQ(odd.NameFor("'/data/'$'\\307"), "'/data/'$'\\307");  // a quote left open
}

}  // namespace
