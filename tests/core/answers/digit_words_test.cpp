// The word-at-a-time digits against plain computations: every byte value at every place, and
// values across their range.
#include "answers/digit_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>
#include <string>

namespace {

using answers::Word;

TEST(DigitWords, DigitsAreFoundAtEveryPlaceForEveryByte) {
    for (std::size_t place = 0; place < 8; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            char ascii[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
            char coded[8];
            for (std::size_t i = 0; i < 8; ++i) coded[i] = static_cast<char>(0xF0 + ascii[i] - '0');
            // The same byte goes into both words, so it separates the two codes: 0x35 is a digit
            // only in the ASCII word, 0xF5 only in the coded one. The other seven places stay
            // digits, so this place alone decides.
            ascii[place] = coded[place] = static_cast<char>(byte);
            EXPECT_EQ(answers::AllDigits(Word(ascii)), byte >= '0' && byte <= '9')
                << place << " " << byte;
            EXPECT_EQ(answers::AllCodedDigits(Word(coded)), byte >= 0xF0 && byte <= 0xF9)
                << place << " " << byte;
        }
    }
}

TEST(DigitWords, ValuesAndDigitsAgreeWithAPlainComputation) {
    std::mt19937 random(8);
    for (int n = 0; n < 200000; ++n) {
        // The first hundred values repeat a pair of digits, such as 07070707 for 7 and 99999999
        // for 99; the rest are random.
        const std::uint32_t value = n < 100 ? static_cast<std::uint32_t>(n * 1010101 % 100000000)
                                            : random() % 100000000;
        char text[9];
        std::snprintf(text, sizeof text, "%08u", value);
        ASSERT_EQ(answers::DigitsValue(Word(text)), value) << text;
        char coded[8];
        for (std::size_t i = 0; i < 8; ++i) coded[i] = static_cast<char>(0xF0 + text[i] - '0');
        ASSERT_EQ(answers::CodedDigitsValue(Word(coded)), value) << text;
        char out[8];
        answers::PutWord(answers::EightDigits(value), out);
        // The eight characters carry no closing zero, hence the explicit length.
        ASSERT_EQ(std::string(out, 8), text);
        char seven[8 + 1] = {};
        // The remainder drops the first of the eight digits, so 12345678 must give 2345678, the
        // text from its second character.
        answers::AppendFixedDigits(value % 10000000, 7, seven);
        ASSERT_EQ(std::string(seven, 7), std::string(text + 1, 7));
    }
    for (const std::uint32_t value : {0u, 9u, 10u, 99999999u}) {
        char text[9], out[8];
        std::snprintf(text, sizeof text, "%08u", value);
        answers::PutWord(answers::EightDigits(value), out);
        EXPECT_EQ(std::string(out, 8), text);
    }
}

TEST(DigitWords, OnesCountTheBitsSet) {
    std::mt19937_64 random(9);
    for (int n = 0; n < 10000; ++n) {
        // The first 64 words have one bit each, at every place in turn; in the others about a
        // quarter of the bits are set.
        const std::uint64_t word = n < 64 ? std::uint64_t{1} << n : random() & random();
        ASSERT_EQ(answers::Ones(word), static_cast<unsigned>(std::popcount(word))) << word;
    }
    // The largest count, 64, needs a seventh bit, unlike all smaller ones.
    EXPECT_EQ(answers::Ones(~std::uint64_t{0}), 64u);
    EXPECT_EQ(answers::Ones(0), 0u);
}

}  // namespace
