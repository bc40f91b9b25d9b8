#include "shell/form/error_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "." goes behind a message whose last byte sorts after "." (a letter, a digit, the last byte
// of a UTF-8 character), not behind one that ends in "." or a byte before it.
TEST(ErrorReportText, AFullStopBehindAMessageThatEndsInALetterOrDigit) {
    struct Case {
        std::string message, text;
    };
    const Case cases[] = {
        {"", ""},
        {"no such file", "no such file."},
        {"error 5", "error 5."},
        {"done.", "done."},
        {"Ошибка !!!", "Ошибка !!!"},
        {"a, b,", "a, b,"},
        {"path/", "path/."},
        {"файл", "файл."},
        {"ends in a space ", "ends in a space "},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorReportText(c.message), c.text) << c.message;
}

}  // namespace
