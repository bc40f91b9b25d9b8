// Text from outside as HTML text: markup characters as references, whatever a page may not
// hold as U+FFFD; and the numbers, times and days as the reports show them.
#include "reports/html_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using reports::Html;

TEST(HtmlText, EscapesMarkupAndReplacesWhatIsNoCharacter) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string text, html;
    };
    const Case cases[] = {
        {"plain 123 │ Жук", "plain 123 │ Жук"},
        {"<script>a&b</script>", "&lt;script&gt;a&amp;b&lt;/script&gt;"},
        {"\"'", "&quot;&#39;"},
        {"tab\there", "tab\there"},
        {"line\nbreak\r\x01\x7F", "line" + r + "break" + r + r + r},
        {"\xFF\xFE", r + r},                       // bytes that are no UTF-8
        {"\xC0\xAF", r + r},                       // an overlong "/"
        {"\xED\xA0\x80", r + r + r},               // a surrogate
        {"\xC2\x85", r},                           // a C1 control
        {"\xEF\xB7\x90\xEF\xBF\xBE", r + r},       // noncharacters U+FDD0, U+FFFE
        {"\xF4\x90\x80\x80", r + r + r + r},       // past U+10FFFF
        {"\xE2\x82", r + r},                       // cut short
        {"\xF0\x9F\x93\x9E", "\xF0\x9F\x93\x9E"},  // U+1F4DE
    };
    for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.html) << c.text;
}

TEST(HtmlText, PlainTextGoesAsItIs) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"0123456789 #*ABCDEF", true},
        {"a&b", false},
        {"<", false},
        {">", false},
        {"\"", false},
        {"'", false},
        {"tab\t", false},
        {std::string(1, '\0'), false},
        {"\x7F", false},
        {"Жук", false},
        {"~!@$%^()_+-=[]{};:,./?|", true},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(reports::PlainHtml(text), plain) << text;
        if (plain) {
            EXPECT_EQ(Html(text), text);
        }
    }
}

TEST(HtmlText, NumbersTimesAndDays) {
    std::string html;
    reports::AppendNumber(html, 0);
    reports::AppendNumber(html, 18446744073709551615u);
    EXPECT_EQ(html, "018446744073709551615");
    EXPECT_EQ(reports::ClockText(0), "0:00:00");
    EXPECT_EQ(reports::ClockText(3600 * 100 + 61), "100:01:01");
    EXPECT_EQ(reports::DayText("0315"), "15.03");
    EXPECT_EQ(reports::DayText("03A5"), "03A5");  // no day: as it stands
    EXPECT_EQ(reports::TimeText("140739"), "14:07:39");
    EXPECT_EQ(reports::TimeText("14073"), "14073");
}

TEST(HtmlText, TenthsAndSharesInWholeNumbers) {
    EXPECT_EQ(reports::Tenths(0), "0.0");
    EXPECT_EQ(reports::Tenths(5947), "594.7");
    EXPECT_EQ(reports::ShareOf(2360, 50, 100), 1180u);
    EXPECT_EQ(reports::ShareOf(2360, 0, 100), 0u);
    EXPECT_EQ(reports::ShareOf(2360, 100, 0), 0u);
    // Values too large for length × value: still about the share, never an overflow.
    EXPECT_NEAR(static_cast<double>(reports::ShareOf(2360, UINT64_MAX / 2, UINT64_MAX)), 1180, 1);
}

}  // namespace
