// The encoding in which a terminal shows text: the character encoding of the locale, for the
// boxed tables that s12conv writes onto a terminal.
#pragma once

// Whether the locale `name` encodes its characters in UTF-8 (its CODESET, as nl_langinfo
// gives it). "" is the locale that the environment names for LC_CTYPE (LC_ALL, LC_CTYPE,
// LANG), as setlocale(LC_CTYPE, "") takes it; the program's own locale is left as it is.
// False for a locale that the system does not have, and on Windows, whose console is written
// characters whatever its code page.
bool LocaleIsUtf8(const char* name = "");
