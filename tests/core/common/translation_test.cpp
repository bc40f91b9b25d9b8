// The program's texts through its translator: English as written when none is set, the forms a
// translator picks for a count, "{N}" filled in the order a translation puts them.
#include "common/translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Upper-case "translations", and a third form for counts above 4, as a language of three forms.
class ShoutingTranslator final : public Translator {
public:
    const char* Text(const char* text) const override {
        if (std::strcmp(text, "{1} of {2}") == 0) return "{2} HAS {1}";
        if (std::strcmp(text, "hello") == 0) return "HELLO";
        return text;
    }
    const char* Plural(const char* one, const char* many, std::uint64_t n) const override {
        (void)one;
        (void)many;
        return n == 1 ? "{1} ONE" : n <= 4 ? "{1} FEW" : "{1} MANY";
    }
};

struct TranslatorInstalled {
    explicit TranslatorInstalled(const Translator* translator) { SetTranslator(translator); }
    ~TranslatorInstalled() { SetTranslator(nullptr); }
};

TEST(Translation, FilledPutsEachValueWhereThePatternSays) {
    const struct {
        const char* pattern;
        std::string filled;
    } cases[] = {
        {"{1} of {2}", "a of b"},
        {"{2} before {1}", "b before a"},
        {"{1}{1}", "aa"},
        {"{{1}} stays", "{1}} stays"},
        {"{3} {0} {} {x} {1", "{3} {0} {} {x} {1"},  // none of these names a value
        {"no values", "no values"},
        {"{1}", "a"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Filled(c.pattern, {"a", "b"}), c.filled) << c.pattern;
    }
}

TEST(Translation, EnglishWithoutATranslator) {
    SetTranslator(nullptr);
    EXPECT_STREQ(Tr("hello"), "hello");
    EXPECT_STREQ(TrN("block", "blocks", 1), "block");
    EXPECT_STREQ(TrN("block", "blocks", 0), "blocks");
    EXPECT_STREQ(TrN("block", "blocks", 21), "blocks");
    EXPECT_EQ(TrNFilled(TrNMark("{1} file", "{1} files"), 3), "3 files");
    EXPECT_EQ(TrNFilled(TrNMark("{1} of {2} block", "{1} of {2} blocks"), 1, {"7"}),
              "1 of 7 block");
    EXPECT_EQ(TrFilled("{1} of {2}", {"3", "10"}), "3 of 10");
}

TEST(Translation, TheTranslatorChoosesTextsAndForms) {
    const ShoutingTranslator shouting;
    const TranslatorInstalled installed(&shouting);
    EXPECT_STREQ(Tr("hello"), "HELLO");
    EXPECT_STREQ(Tr(""), "");  // never the catalogue's header
    EXPECT_EQ(TrFilled("{1} of {2}", {"3", "10"}), "10 HAS 3");
    EXPECT_EQ(TrNFilled(TrNMark("{1} file", "{1} files"), 1), "1 ONE");
    EXPECT_EQ(TrNFilled(TrNMark("{1} file", "{1} files"), 3), "3 FEW");
    EXPECT_EQ(TrNFilled("{1} file", "{1} files", 12, {"12"}), "12 MANY");
}

}  // namespace
