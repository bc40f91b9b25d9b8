/*
 * Looks texts up through one pointer shared by the whole process, then fills the numbered places
 * of the result. The lookup comes first, so the translator is asked for the pattern with its
 * "{1}", not for a finished sentence. The release store pairs with the acquire loads: a thread
 * that sees the pointer also sees the translator as built before it was set.
 */
#include "common/translation.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<const Translator*> installed{nullptr};

// Goes over the pattern once and never over the values put in, so a value that holds "{2}" comes
// out unchanged.
std::string FilledFrom(std::string_view pattern, const std::vector<std::string_view>& values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t end = i + 1, number = 0;
            // Reads three digits at most, which keeps the number small: "{1234}" stops at the 4,
            // finds no brace there and is copied as it stands.
            while (end < pattern.size() && end < i + 4 && pattern[end] >= '0' &&
                   pattern[end] <= '9') {
                number = number * 10 + static_cast<std::size_t>(pattern[end] - '0');
                ++end;
            }
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && number >= 1 &&
                number <= values.size()) {
                text += values[number - 1];
                i = end;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace

void SetTranslator(const Translator* translator) {
    installed.store(translator, std::memory_order_release);
}

const char* Tr(const char* text) {
    const Translator* translator = installed.load(std::memory_order_acquire);
    // "" would be the catalogue's header.
    return translator != nullptr && text[0] != '\0' ? translator->Text(text) : text;
}

const char* TrN(const char* one, const char* many, std::uint64_t n) {
    const Translator* translator = installed.load(std::memory_order_acquire);
    if (translator != nullptr) return translator->Plural(one, many, n);
    return n == 1 ? one : many;
}

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    return FilledFrom(pattern, std::vector<std::string_view>(values));
}

std::string TrFilled(const char* pattern, std::initializer_list<std::string_view> values) {
    return Filled(Tr(pattern), values);
}

std::string TrNFilled(const char* one, const char* many, std::uint64_t n,
                      std::initializer_list<std::string_view> values) {
    return Filled(TrN(one, many, n), values);
}

std::string TrNFilled(PluralText text, std::uint64_t n,
                      std::initializer_list<std::string_view> values) {
    const std::string count = std::to_string(n);
    // The first view points into `count`, which therefore has to live until FilledFrom returns.
    std::vector<std::string_view> all = {count};
    all.insert(all.end(), values.begin(), values.end());
    return FilledFrom(TrN(text.one, text.many, n), all);
}
