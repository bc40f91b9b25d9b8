// The program's own reader of compiled catalogues: texts and plural forms found as msgfmt
// writes them (either byte order), the rule of the forms read from the header, and bytes that
// are no catalogue (cut short, pointing past their end, a rule that does not parse) read as an
// empty one or an English rule, never outside the bytes.
#include "shell/process/mo_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

const char* const kRussianHeader =
    "Content-Type: text/plain; charset=UTF-8\n"
    "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n";

void Put(std::vector<char>& bytes, std::size_t at, std::uint32_t word, bool big_endian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = big_endian ? 8 * (3 - i) : 8 * i;
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((word >> shift) & 0xFF);
    }
}

// A catalogue as msgfmt lays it out: the header words, the tables of the originals and of the
// translations (sorted by original), the strings each ended by a 0 byte; no hash table.
std::vector<char> MoBytes(Entries entries, bool big_endian = false) {
    std::sort(entries.begin(), entries.end());
    const std::size_t n = entries.size();
    const std::size_t originals = 28, translations = originals + 8 * n;
    std::vector<char> bytes(translations + 8 * n, '\0');
    Put(bytes, 0, 0x950412DEu, big_endian);
    Put(bytes, 8, static_cast<std::uint32_t>(n), big_endian);
    Put(bytes, 12, static_cast<std::uint32_t>(originals), big_endian);
    Put(bytes, 16, static_cast<std::uint32_t>(translations), big_endian);
    auto add = [&](std::size_t table, std::size_t i, const std::string& text) {
        Put(bytes, table + 8 * i, static_cast<std::uint32_t>(text.size()), big_endian);
        Put(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()), big_endian);
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\0');
    };
    for (std::size_t i = 0; i < n; ++i) add(originals, i, entries[i].first);
    for (std::size_t i = 0; i < n; ++i) add(translations, i, entries[i].second);
    return bytes;
}

std::string Plural(const std::string& one, const std::string& many) {
    return one + std::string(1, '\0') + many;
}

Entries RussianEntries() {
    return {{"", kRussianHeader},
            {"no such file", "нет такого файла"},
            {Plural("block", "blocks"), Plural(Plural("блок", "блока"), "блоков")},
            {Plural("file", "files"), "файл"}};  // one form only
}

TEST(MoCatalogue, TextsAndTheFormsOfACount) {
    for (const bool big_endian : {false, true}) {
        const MoCatalogue catalogue(MoBytes(RussianEntries(), big_endian));
        ASSERT_FALSE(catalogue.Empty()) << big_endian;
        EXPECT_STREQ(catalogue.Find("no such file"), "нет такого файла");
        EXPECT_EQ(catalogue.Find("no such folder"), nullptr);
        EXPECT_EQ(catalogue.Find(""), nullptr);       // the header is no text
        EXPECT_EQ(catalogue.Find("block"), nullptr);  // only as a plural
        const struct {
            std::uint64_t n;
            const char* form;
        } counts[] = {{0, "блоков"},   {1, "блок"},       {2, "блока"},
                      {4, "блока"},    {5, "блоков"},     {11, "блоков"},
                      {12, "блоков"},  {14, "блоков"},    {21, "блок"},
                      {22, "блока"},   {25, "блоков"},    {101, "блок"},
                      {111, "блоков"}, {1000001, "блок"}, {4000000004ull, "блока"}};
        for (const auto& c : counts) {
            EXPECT_STREQ(catalogue.FindPlural("block", "blocks", c.n), c.form) << c.n;
        }
        // A translation with fewer forms than the rule gives has none for the others.
        EXPECT_STREQ(catalogue.FindPlural("file", "files", 1), "файл");
        EXPECT_EQ(catalogue.FindPlural("file", "files", 5), nullptr);
    }
}

TEST(MoCatalogue, TheTranslatorFallsBackToEnglish) {
    const CatalogueTranslator translator(MoCatalogue(MoBytes(RussianEntries())));
    EXPECT_STREQ(translator.Text("no such file"), "нет такого файла");
    EXPECT_STREQ(translator.Text("is a folder"), "is a folder");
    EXPECT_STREQ(translator.Plural("block", "blocks", 3), "блока");
    EXPECT_STREQ(translator.Plural("file", "files", 5), "files");
    EXPECT_STREQ(translator.Plural("byte", "bytes", 1), "byte");
    EXPECT_STREQ(translator.Plural("byte", "bytes", 2), "bytes");
}

TEST(MoCatalogue, RulesOfThePluralForms) {
    const struct {
        const char* header;
        std::vector<std::size_t> forms;  // of 0, 1, 2, 5, 11, 21
    } cases[] = {
        {kRussianHeader, {2, 0, 1, 2, 2, 0}},
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=2; plural=n>1;", {0, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=1; plural=0;\n", {0, 0, 0, 0, 0, 0}},
        {"Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\n", {2, 0, 1, 2, 2, 2}},
        {"Plural-Forms: nplurals=2; plural=!(n-1);\n", {0, 1, 0, 0, 0, 0}},
        {"Plural-Forms: nplurals=2; plural=n/0 + n%0;\n", {0, 0, 0, 0, 0, 0}},  // no trap
        // A form past nplurals is the first.
        {"Plural-Forms: nplurals=2; plural=n;\n", {0, 1, 0, 0, 0, 0}},
        // What cannot be read leaves the English rule.
        {"", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=3; plural=n%10==1 &&;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=3; plural=(n%10;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=3; plural=n ? 1;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=0; plural=0;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=x; plural=0;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: plural=0;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=2; plural=n & 1;\n", {1, 0, 1, 1, 1, 1}},
        {"Plural-Forms: nplurals=2; plural=99999999999999999999;\n", {1, 0, 1, 1, 1, 1}},
    };
    const std::uint64_t counts[] = {0, 1, 2, 5, 11, 21};
    for (const auto& c : cases) {
        const PluralRule rule = PluralRule::FromHeader(c.header);
        for (std::size_t i = 0; i < std::size(counts); ++i) {
            EXPECT_EQ(rule.FormOf(counts[i]), c.forms[i]) << c.header << " n=" << counts[i];
        }
    }
}

TEST(MoCatalogue, AnExpressionNestedTooDeepIsRefused) {
    const std::string deep = std::string(5000, '(') + "n" + std::string(5000, ')');
    const PluralRule rule =
        PluralRule::FromHeader("Plural-Forms: nplurals=2; plural=" + deep + ";\n");
    EXPECT_EQ(rule.FormOf(1), 0u);  // English
    EXPECT_EQ(rule.FormOf(2), 1u);
    std::string long_chain = "n";
    for (int i = 0; i < 1000; ++i) long_chain += "+n";
    const PluralRule chain =
        PluralRule::FromHeader("Plural-Forms: nplurals=2; plural=" + long_chain + ";\n");
    EXPECT_EQ(chain.FormOf(2), 1u);  // too many nodes: English
}

TEST(MoCatalogue, BytesThatAreNoCatalogueAreAnEmptyOne) {
    const std::vector<char> whole = MoBytes(RussianEntries());
    // Every cut of a whole catalogue loses at least the 0 byte after its last string: empty,
    // and never a read past the bytes (the sanitizers' builds check that).
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const MoCatalogue cut(std::vector<char>(whole.begin(), whole.begin() + size));
        EXPECT_TRUE(cut.Empty()) << size;
        EXPECT_EQ(cut.Find("no such file"), nullptr);
    }
    std::vector<char> bad_magic = whole;
    bad_magic[0] = 'X';
    EXPECT_TRUE(MoCatalogue(bad_magic).Empty());
    std::vector<char> revision = whole;
    Put(revision, 4, 0x00020000u, false);  // a major revision it does not know
    EXPECT_TRUE(MoCatalogue(revision).Empty());
    std::vector<char> count = whole;
    Put(count, 8, 0xFFFFFFFFu, false);
    EXPECT_TRUE(MoCatalogue(count).Empty());
    std::vector<char> table = whole;
    Put(table, 12, 0xFFFFFFF0u, false);
    EXPECT_TRUE(MoCatalogue(table).Empty());
    std::vector<char> length = whole;
    Put(length, 28, 0x7FFFFFFFu, false);  // the first original's length
    EXPECT_TRUE(MoCatalogue(length).Empty());
    std::vector<char> unended = whole;
    unended.back() = 'x';  // the last string without its 0 byte
    EXPECT_TRUE(MoCatalogue(unended).Empty());
    // Every single byte changed: whatever it reads, it reads within the bytes.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        std::vector<char> changed = whole;
        changed[i] = static_cast<char>(changed[i] ^ 0xA5);
        const MoCatalogue catalogue(std::move(changed));
        (void)catalogue.Find("no such file");
        const char* form = catalogue.FindPlural("block", "blocks", 3);
        if (form != nullptr) {
            EXPECT_LT(std::string(form).size(), whole.size());
        }
    }
}

TEST(MoCatalogue, FromAFile) {
    testing_support::TempDir dir;
    const std::vector<char> bytes = MoBytes(RussianEntries());
    testing_support::WriteFile(dir / "ru.mo", std::string(bytes.begin(), bytes.end()));
    EXPECT_STREQ(MoCatalogue::FromFile(dir / "ru.mo").Find("no such file"), "нет такого файла");
    EXPECT_TRUE(MoCatalogue::FromFile(dir / "missing.mo").Empty());
    EXPECT_TRUE(MoCatalogue::FromFile(dir.Path()).Empty());  // a folder
    testing_support::WriteFile(dir / "empty.mo", "");
    EXPECT_TRUE(MoCatalogue::FromFile(dir / "empty.mo").Empty());
}

}  // namespace
