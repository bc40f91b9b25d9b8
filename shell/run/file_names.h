// The rules on file names: the directory of a name (D), its folder part (F), the derived
// destination (X) and making a name absolute, for the Windows and the POSIX path syntax.
#pragma once

#include <string>
#include <string_view>

#include "shell/run/file_layer.h"

enum class PathSyntax {
    kWindows,  // "\" and ":" both separate; drive prefixes such as "C:"
    kPosix,    // "/" separates
};

#if defined(_WIN32)
inline constexpr PathSyntax kHostSyntax = PathSyntax::kWindows;
#else
inline constexpr PathSyntax kHostSyntax = PathSyntax::kPosix;
#endif

// The folder separator that joins names: "\" or "/".
char FolderSeparator(PathSyntax syntax);

// Rule D: the directory of a file name, without its closing separator unless that separator
// is all that is left of a root ("C:\", "/").
std::string DirectoryOf(std::string_view name, PathSyntax syntax = kHostSyntax);

// Rule F: the first characters of the name up to and including the last separator.
std::string FolderPart(std::string_view name, PathSyntax syntax = kHostSyntax);

// The name with its extension (from the last "." behind every separator) replaced by ".txt",
// or ".txt" appended when it has none.
std::string WithTxtExtension(std::string_view name, PathSyntax syntax = kHostSyntax);

// The name made absolute against `current_dir` (an absolute folder). POSIX: "." segments and
// repeated separators dropped, ".." left as it is for the system to resolve (behind a symbolic
// link it does not lead where the text suggests), and a closing separator kept (also for a
// closing "."). Windows: "." and ".." resolved by the text, as the system's full paths are; a
// drive-relative name takes `current_dir`'s drive, and a closing separator stays.
std::string AbsoluteName(std::string_view name, std::string_view current_dir,
                         PathSyntax syntax = kHostSyntax);

// True when the name's extension (as WithTxtExtension finds it) is ".s12" in any case, the
// extension of the exchange's charging files. On Windows dots and spaces at the end of the
// name do not count, as the system drops them.
bool HasChargingFileExtension(std::string_view name, PathSyntax syntax = kHostSyntax);
// Whether the name holds a control character: a byte below 0x20, or 0x7F.
bool HasControlCharacter(std::string_view name);

// Rule X: the derived destination of a source name: the name made absolute by the file layer,
// its extension replaced by ".txt".
std::string DerivedDestination(FileLayer& files, const std::string& source);

// The default destination of a program started with one argument: the directory of the
// program's own file followed by the separator and `file_name` ("800.TXT").
std::string DefaultDestination(std::string_view program_file, std::string_view file_name,
                               PathSyntax syntax = kHostSyntax);
