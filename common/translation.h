// The program's own texts in the user's language. A text is written in English in the code,
// inside Tr() (or TrN() for a count, TrMark() where it is stored and shown later), and tools
// extract every such text into the catalogue template. A program that speaks more than English
// sets its Translator once at its start, before any other thread runs (s12conv:
// UseMessageCatalogue in shell/process/message_language.h); with none set every text stays as
// it is written. Output files never go through it: only what a terminal shows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class Translator {
public:
    virtual ~Translator() = default;
    // The translation of `text`, or `text` itself when the catalogue has none.
    virtual const char* Text(const char* text) const = 0;
    // The form of `one`/`many` that fits the count `n` in the user's language.
    virtual const char* Plural(const char* one, const char* many, std::uint64_t n) const = 0;
};

// The translator of every later Tr and TrN; nullptr for English again. Not owned.
void SetTranslator(const Translator* translator);

// `text` in the user's language ("" stays "").
const char* Tr(const char* text);
// `one` or `many` (English: 1 or any other count) in the user's language, for the count `n`.
const char* TrN(const char* one, const char* many, std::uint64_t n);
// A text marked for the catalogue where it is stored; Tr translates it where it is shown.
constexpr const char* TrMark(const char* text) {
    return text;
}

// The two English forms of a counted text, stored until the count is known.
struct PluralText {
    const char* one;
    const char* many;
};
constexpr PluralText TrNMark(const char* one, const char* many) {
    return {one, many};
}

// `pattern` with "{1}", "{2}", ... replaced by the values in order ("{{" is "{"), so that a
// translation may put them where its language wants them. A number out of range stays as it is.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values);
// Tr(pattern), filled.
std::string TrFilled(const char* pattern, std::initializer_list<std::string_view> values);
// TrN(one, many, n), filled: "{1}" is usually the count itself.
std::string TrNFilled(const char* one, const char* many, std::uint64_t n,
                      std::initializer_list<std::string_view> values);
// The same of a stored text, with the count as "{1}" and `values` from "{2}" on.
std::string TrNFilled(PluralText text, std::uint64_t n,
                      std::initializer_list<std::string_view> values = {});
