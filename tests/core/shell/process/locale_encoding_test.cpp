// The locale's encoding: UTF-8 locales told from the others by their codeset, a locale the
// system does not have taken for none; on Windows never UTF-8 (the console is written
// characters).
#include "shell/process/locale_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleEncoding, OnlyAUtf8LocaleIsUtf8) {
#if defined(_WIN32)
    EXPECT_FALSE(LocaleIsUtf8("C.UTF-8"));
    EXPECT_FALSE(LocaleIsUtf8(""));
#else
    EXPECT_TRUE(LocaleIsUtf8("C.UTF-8"));  // built into the C library
    EXPECT_FALSE(LocaleIsUtf8("C"));
    EXPECT_FALSE(LocaleIsUtf8("POSIX"));
    EXPECT_FALSE(LocaleIsUtf8("no_SUCH.UTF-8"));
#endif
}

}  // namespace
