/*
 * Chooses the language of the program's messages and installs the Translator that supplies them.
 * UseMessageCatalogue first settles the folder, looking beside the program before it takes the
 * fallback. On Windows it then walks the names from MessageLanguages and installs the first
 * catalogue that holds texts; elsewhere it binds the domain to the folder and leaves the choice of
 * language to gettext. The installed translators are function-local statics, so the pointer given
 * to SetTranslator stays valid after the call returns.
 */
#include "shell/process/message_language.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/translation.h"
#include "shell/files/utf8_path.h"
#include "shell/process/mo_catalogue.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <libintl.h>
#include <locale.h>
#endif

namespace {

// A variable set to the empty string counts as unset, so an empty LC_ALL leaves the choice to
// LC_MESSAGES and LANG.
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// "ru_RU.UTF-8@latin" as "ru_RU" and "ru"; the bare name when it has no territory.
void AddForms(const std::string& entry, std::vector<std::string>& languages) {
    std::string name = entry.substr(0, entry.find_first_of(".@"));
    // The codeset is cut off first, so "C.UTF-8" is dropped here like "C"; the empty entry of a
    // list such as "ru::de" ends here too.
    if (name.empty() || name == "C" || name == "POSIX") return;
    // Keeps the first place of a language that comes up twice: "ru_RU:ru_UA" gives ru_RU, ru,
    // ru_UA.
    auto add = [&languages](const std::string& language) {
        for (const std::string& known : languages) {
            if (known == language) return;
        }
        languages.push_back(language);
    };
    add(name);
    const std::size_t territory = name.find('_');
    if (territory != std::string::npos && territory > 0) add(name.substr(0, territory));
}

// The folder in which the catalogues are looked for.
std::string CatalogueFolder(const std::string& fallback_dir) {
    const std::string program = ProgramFolder();
    if (!program.empty()) {
        for (const char* beside : {"locale", "../share/locale"}) {
            const std::string folder = program + "/" + beside;
            const auto path = PathOfUtf8(folder);
            // With an error code, a folder that is missing or cannot be examined is passed over
            // instead of throwing.
            std::error_code error;
            if (path && std::filesystem::is_directory(*path, error)) return folder;
        }
    }
    return fallback_dir;
}

#if defined(_WIN32)

// The user's UI language as a locale name: "ru_RU".
std::string UiLanguage() {
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    wchar_t language[16] = {};
    wchar_t country[16] = {};
    if (GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, language, 16) == 0) return {};
    std::string name;
    for (const wchar_t* c = language; *c != 0; ++c) name += static_cast<char>(*c & 0x7F);
    if (GetLocaleInfoW(locale, LOCALE_SISO3166CTRYNAME, country, 16) != 0 && country[0] != 0) {
        name += '_';
        for (const wchar_t* c = country; *c != 0; ++c) name += static_cast<char>(*c & 0x7F);
    }
    return name;
}

#else

// GNU gettext's catalogue of one domain, in UTF-8 whatever the locale's character set.
class GettextTranslator final : public Translator {
public:
    explicit GettextTranslator(const char* domain) : domain_(domain) {}
    const char* Text(const char* text) const override { return dgettext(domain_, text); }
    const char* Plural(const char* one, const char* many, std::uint64_t n) const override {
        return dngettext(domain_, one, many, static_cast<unsigned long>(n));
    }

private:
    // Only the pointer is kept, so the domain's string must live as long as the translator, which
    // is static.
    const char* domain_;
};

#endif

}  // namespace

std::vector<std::string> MessageLanguages(const char* language, const char* lc_all,
                                          const char* lc_messages, const char* lang,
                                          const std::string& ui_language) {
    std::string locale = IsSet(lc_all)        ? lc_all
                         : IsSet(lc_messages) ? lc_messages
                         : IsSet(lang)        ? lang
                                              : ui_language;
    std::vector<std::string> languages;
    // Decided before LANGUAGE is looked at: LC_ALL=C gives no languages even when LANGUAGE lists
    // some.
    if (locale.empty() || locale == "C" || locale == "POSIX") return languages;
    if (!IsSet(language)) {
        AddForms(locale, languages);
        return languages;
    }
    const std::string list = language;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        AddForms(list.substr(start, end - start), languages);
        start = end + 1;
    }
    return languages;
}

std::string ProgramFolder() {
#if defined(_WIN32)
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        // A name that does not fit is cut and its length given as the buffer's size, so only a
        // smaller length means a whole name. Otherwise the buffer doubles, from 260 to 520 and so
        // on, until it has reached 32768.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
    return Utf8OfPath(std::filesystem::path(name).parent_path());
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without this link the result is "", and CatalogueFolder goes straight to the fallback.
    if (error) return {};
    return Utf8OfPath(self.parent_path());
#endif
}

void UseMessageCatalogue(const char* domain, const std::string& fallback_dir) {
    const std::string folder = CatalogueFolder(fallback_dir);
#if defined(_WIN32)
    const std::vector<std::string> languages =
        MessageLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                         std::getenv("LANG"), UiLanguage());
    for (const std::string& language : languages) {
        MoCatalogue catalogue =
            MoCatalogue::FromFile(folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo");
        if (catalogue.Empty()) continue;
        static const CatalogueTranslator translator(std::move(catalogue));
        SetTranslator(&translator);
        return;
    }
#else
    if (setlocale(LC_MESSAGES, "") == nullptr) return;
    if (bindtextdomain(domain, folder.c_str()) == nullptr) return;
    // Without this gettext would convert the texts to the character set of LC_CTYPE, which this
    // function leaves alone; in the "C" locale letters outside ASCII would be lost.
    bind_textdomain_codeset(domain, "UTF-8");
    static const GettextTranslator translator(domain);
    SetTranslator(&translator);
#endif
}
