// File names in messages, quoted as a shell would read them back, so that no name can forge a
// message line or send control sequences to a terminal.
#pragma once

#include <string>
#include <string_view>

// A name as it is, when it holds only printable characters and none that a shell treats
// specially; otherwise in single quotes ('my file.s12'), with each single quote as '\'' and
// each control character or byte that is not valid UTF-8 as $'\n' or $'\377' outside the
// quotes: 'a'$'\n''b'. An empty name is ''.
std::string QuotedName(std::string_view name);
