// s12conv's help, and the words that the help and the usage errors share: the types' names,
// the answers' options, lists and wrapped lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/console/file_type.h"

namespace s12conv {

// The widest line of the help.
inline constexpr std::size_t kHelpWidth = 80;

// The help: the synopsis of every kind of run, what the program converts (the types'
// descriptions), each option (the forms' lines from their table) and the exit statuses.
std::string UsageText(const std::vector<FileType>& types);

// "800, 803": the names of the types, or of those with a table layout.
std::string TypeNames(const std::vector<FileType>& types, bool with_table_only = false);
// "--diff and --totals": the options of the types' answers ("--diff, --totals and
// --statement" `with_statement`; `also` after them: "... and --db").
std::string AnswerOptions(const std::vector<FileType>& types, bool with_statement = false,
                          const char* also = nullptr);
// "--diff": the options of the types' answers of two sources, OLD and NEW, in an order.
std::string OrderedAnswerOptions(const std::vector<FileType>& types);
// "a, b or c": the items joined, `last` before the last one.
std::string Listed(const std::vector<std::string>& items, const char* last);
// The columns `text` takes on a terminal: its characters (UTF-8).
std::size_t Columns(const std::string& text);
// `text` broken into lines of at most `width` characters at its spaces, each with its line end.
std::string Wrapped(const std::string& text, std::size_t width);

}  // namespace s12conv
