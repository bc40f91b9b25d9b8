// The languages whose catalogues the program tries, as gettext chooses them from the
// environment, with the UI language (Windows) when the environment names none.
#include "shell/process/message_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Languages = std::vector<std::string>;

TEST(MessageLanguage, TheLanguagesToTry) {
    const struct {
        const char* language;
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        std::string ui;
        Languages tried;
    } cases[] = {
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "", {"ru_RU", "ru"}},
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8@x", "", {"ru_RU", "ru"}},
        {nullptr, nullptr, nullptr, "ru", "", {"ru"}},
        {"", "", "", "", "ru_RU", {"ru_RU", "ru"}},  // the UI language
        {nullptr, nullptr, nullptr, nullptr, "", {}},
        {nullptr, "C", nullptr, "ru_RU.UTF-8", "ru_RU", {}},  // LC_ALL first
        {nullptr, "POSIX", nullptr, nullptr, "", {}},
        {nullptr, nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", "", {"de_DE", "de"}},
        {"ru", "C.UTF-8", nullptr, nullptr, "", {"ru"}},  // LANGUAGE over a locale not C
        {"ru", "C", nullptr, nullptr, "ru_RU", {}},       // but never over C
        {"uk:ru_RU:en", nullptr, nullptr, "de_DE", "", {"uk", "ru_RU", "ru", "en"}},
        {"ru::ru_RU", nullptr, nullptr, "de_DE", "", {"ru", "ru_RU"}},
        {"", nullptr, nullptr, "en_GB.UTF-8", "ru_RU", {"en_GB", "en"}},
    };
    for (const auto& c : cases) {
        const Languages tried = MessageLanguages(c.language, c.lc_all, c.lc_messages, c.lang, c.ui);
        EXPECT_EQ(tried, c.tried) << (c.language ? c.language : "-") << " "
                                  << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-")
                                  << " " << c.ui;
    }
}

TEST(MessageLanguage, TheProgramsFolderHoldsThisTest) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
}

}  // namespace
