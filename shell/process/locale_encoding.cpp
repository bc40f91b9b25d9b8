#include "shell/process/locale_encoding.h"

#if defined(_WIN32)

bool LocaleIsUtf8(const char*) {
    return false;
}

#else

#include <langinfo.h>
#include <locale.h>

#include <string>

bool LocaleIsUtf8(const char* name) {
    // A locale object of its own, so that neither the program's locale nor another thread's
    // is changed.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    std::string codeset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    // "UTF-8" as glibc names it; "utf8" and "UTF8" as others may.
    std::string letters;
    for (const char c : codeset) {
        if (c != '-') letters += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return letters == "UTF8";
}

#endif
