#include "shell/store/store_address.h"

#include <algorithm>
#include <cctype>

#include "shell/run/quoted_name.h"

namespace {

constexpr std::string_view kUriPrefixes[] = {"postgresql://", "postgres://"};
constexpr std::string_view kMask = "***";

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsKeywordCharacter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::size_t UriPrefixLength(std::string_view text) {
    for (const std::string_view prefix : kUriPrefixes) {
        if (text.substr(0, prefix.size()) == prefix) return prefix.size();
    }
    return 0;
}

bool IsKeyValueForm(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    const std::size_t keyword = at;
    while (at < text.size() && IsKeywordCharacter(text[at])) ++at;
    if (at == keyword) return false;
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at < text.size() && text[at] == '=';
}

// The URI with the password of its user part and every "password" parameter masked. The user
// part ends at the first "@" before any "/", as libpq reads it.
std::string MaskedUri(std::string_view uri, std::size_t prefix) {
    std::string masked(uri.substr(0, prefix));
    std::size_t at = prefix;
    std::size_t end = at;
    while (end < uri.size() && uri[end] != '@' && uri[end] != '/') ++end;
    if (end < uri.size() && uri[end] == '@') {
        const std::string_view user = uri.substr(at, end - at);
        const std::size_t colon = user.find(':');
        masked += colon == std::string_view::npos
                      ? user
                      : std::string(user.substr(0, colon + 1)) + std::string(kMask);
        masked += '@';
        at = end + 1;
    }
    const std::size_t query = uri.find('?', at);
    masked += uri.substr(at, query == std::string_view::npos ? uri.size() - at : query - at);
    if (query == std::string_view::npos) return masked;
    at = query;
    while (at < uri.size()) {
        // One parameter, with the "?" or "&" before it.
        std::size_t next = uri.find('&', at + 1);
        if (next == std::string_view::npos) next = uri.size();
        const std::string_view parameter = uri.substr(at, next - at);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && parameter.substr(1, equals - 1) == "password") {
            masked += std::string(parameter.substr(0, equals + 1)) + std::string(kMask);
        } else {
            masked += parameter;
        }
        at = next;
    }
    return masked;
}

// "key = value" words, a value plain (to the next blank, "\" escaping) or in single quotes
// ("\" escaping): each password's value masked, everything else as it was.
std::string MaskedKeyValues(std::string_view text) {
    std::string masked;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t word = at;
        while (at < text.size() && text[at] != '=' && !IsSpace(text[at])) ++at;
        const std::string_view keyword = text.substr(word, at - word);
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || text[at] != '=') {
            masked += text.substr(word, at - word);
            continue;
        }
        ++at;
        while (at < text.size() && IsSpace(text[at])) ++at;
        masked += text.substr(word, at - word);
        const std::size_t value = at;
        if (at < text.size() && text[at] == '\'') {
            for (++at; at < text.size() && text[at] != '\''; ++at) {
                if (text[at] == '\\') ++at;
            }
            if (at < text.size()) ++at;
        } else {
            for (; at < text.size() && !IsSpace(text[at]); ++at) {
                if (text[at] == '\\') ++at;
            }
        }
        at = std::min(at, text.size());
        masked += keyword == "password" ? std::string(kMask)
                                        : std::string(text.substr(value, at - value));
        const std::size_t blanks = at;
        while (at < text.size() && IsSpace(text[at])) ++at;
        masked += text.substr(blanks, at - blanks);
    }
    return masked;
}

}  // namespace

std::string MaskedConnection(std::string_view connection) {
    const std::size_t prefix = UriPrefixLength(connection);
    return prefix > 0 ? MaskedUri(connection, prefix) : MaskedKeyValues(connection);
}

StoreAddress ReadStoreAddress(const std::string& text) {
    if (UriPrefixLength(text) > 0 || IsKeyValueForm(text)) {
        return {StoreEngineKind::kPostgres, text, QuotedName(MaskedConnection(text))};
    }
    return {StoreEngineKind::kSqlite, text, QuotedName(text)};
}
