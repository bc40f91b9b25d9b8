// A compiled message catalogue (a GNU .mo file) read by the program itself: where the system
// has no gettext (Windows), s12conv's texts are looked up here. Whatever the bytes, reading them
// never reads outside them: a catalogue that is cut short, or whose tables point past its end,
// is an empty one, and every text stays English.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/translation.h"

// The rule of a language's plural forms, as the catalogue's "Plural-Forms" header writes it:
// "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);", a C expression of n.
class PluralRule {
public:
    // English: one form for 1, the other for every other count.
    PluralRule();
    // The rule of a header's "nplurals=...; plural=..."; English when it cannot be read.
    static PluralRule FromHeader(std::string_view header);
    // The form of the count `n`: 0 to Forms() - 1.
    std::size_t FormOf(std::uint64_t n) const;
    std::size_t Forms() const { return forms_; }

    struct Node;

private:
    std::size_t forms_ = 2;
    std::shared_ptr<const std::vector<Node>> nodes_;  // the expression, its root last
};

class MoCatalogue {
public:
    MoCatalogue() = default;
    // The catalogue in `bytes`, either byte order; empty when they are none.
    explicit MoCatalogue(std::vector<char> bytes);
    // Its texts point into its bytes, which a move keeps and a copy would not.
    MoCatalogue(MoCatalogue&&) = default;
    MoCatalogue& operator=(MoCatalogue&&) = default;
    MoCatalogue(const MoCatalogue&) = delete;
    MoCatalogue& operator=(const MoCatalogue&) = delete;
    // The catalogue in the file `name` (UTF-8); empty when it cannot be read.
    static MoCatalogue FromFile(const std::string& name);

    bool Empty() const { return texts_.empty(); }
    // The translation of `text`; nullptr when there is none.
    const char* Find(std::string_view text) const;
    // The form for `n` of the translation of `one`/`many`; nullptr when there is none.
    const char* FindPlural(std::string_view one, std::string_view many, std::uint64_t n) const;
    const PluralRule& Plurals() const { return plurals_; }

private:
    std::vector<char> bytes_;
    // Each original (a plural's "one\0many") to its translation (a plural's forms, each ended
    // by a 0 byte), both in bytes_.
    std::unordered_map<std::string_view, std::string_view> texts_;
    PluralRule plurals_;
};

// A Translator over a catalogue: English for every text that it lacks.
class CatalogueTranslator final : public Translator {
public:
    explicit CatalogueTranslator(MoCatalogue catalogue) : catalogue_(std::move(catalogue)) {}
    const char* Text(const char* text) const override;
    const char* Plural(const char* one, const char* many, std::uint64_t n) const override;

private:
    MoCatalogue catalogue_;
};
