// A file name as messages show it: as it is when every character is printable UTF-8, otherwise
// in the shell's quoting (as `ls --quoting-style=shell-escape` shows it), so that no name can
// end a message line, start a forged one or send control sequences to a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// "in.s12" stays as it is; "" becomes ''; "a\nb" becomes 'a'$'\n''b'; a byte that is not part
// of valid UTF-8 becomes an octal escape: "\xFF" becomes ''$'\377'. Control characters are
// C0, DEL and C1 (U+0080 to U+009F).
std::string QuotedName(std::string_view name);

// The length (1 to 4) of the valid UTF-8 sequence at the start of `text`; 0 when there is
// none: a stray or cut-short sequence, an overlong form, a surrogate, or past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text);
