// The language of a program's messages: its catalogue of translations chosen by the user's
// locale, English when none fits. On POSIX GNU gettext looks the texts up (the environment's
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as gettext reads them); on Windows the program reads
// the catalogue itself (MoCatalogue), chosen by the same variables when they are set and
// otherwise by the user's UI language (GetUserDefaultUILanguage).
#pragma once

#include <string>
#include <vector>

// From now on Tr and TrN (common/translation.h) give the texts of `domain`'s catalogue for the
// user's language: DIR/LANGUAGE/LC_MESSAGES/DOMAIN.mo, DIR the first folder of "locale" beside
// the program and "../share/locale" from it, else `fallback_dir`. Only the messages' category
// of the locale is taken from the environment; the rest of the program's locale stays "C".
// Called once, before any other thread starts.
void UseMessageCatalogue(const char* domain, const std::string& fallback_dir);

// The catalogues' languages to try, most wanted first, as gettext tries them: none when the
// locale of the messages ("" the first set of `lc_all`, `lc_messages` and `lang`, else
// `ui_language`) is "C" or "POSIX"; otherwise the entries of `language` (a colon-separated
// list) or else the locale itself, each as it is ("ru_RU") and as its language alone ("ru"),
// without codeset and modifier ("ru_RU.UTF-8@x").
std::vector<std::string> MessageLanguages(const char* language, const char* lc_all,
                                          const char* lc_messages, const char* lang,
                                          const std::string& ui_language);

// The folder of the running program's own file, "" when the system does not tell it.
std::string ProgramFolder();
