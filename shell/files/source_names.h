// The sources of a batch as the user names them: a folder stands for the charging files in it,
// and on Windows, whose command interpreter leaves wildcards to the program, a name with `*` or
// `?` stands for the files it matches.
#pragma once

#include <optional>
#include <string>
#include <vector>

// `names` with each folder replaced by the files in it whose extension is ".s12" in any case (not
// those of its subfolders), and on Windows each name with `*` or `?` in its last part replaced by
// the files that the system matches with it (without regard to case; folders left out); each in
// the order of their names, joined to the folder as it was given. Any other name stays as it
// is. Returns the reason, naming it, when a folder holds no charging file or a pattern matches
// nothing; `names` is then left as it was.
std::optional<std::string> ExpandSourceNames(std::vector<std::string>& names);
