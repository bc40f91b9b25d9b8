// Any bytes as file names, for the Windows and the POSIX syntax: the rules on names (its folder,
// its directory, the ".txt" name, the absolute name, the name beside the program) and the
// quoting of names in messages keep their invariants. The input is a name, a current folder and
// a program's file, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"

namespace {

using fuzz_support::Require;

// substr cuts the length to what is there, so a text shorter than the prefix simply compares
// unequal; an empty prefix fits every text.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The size test has to come first: for a shorter text the subtraction would wrap round and substr
// would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The pieces of `text` between the separators, empty ones left out.
std::vector<std::string_view> Segments(std::string_view text, std::string_view separators) {
    // The pieces are views into `text`, which must outlive them. "a//b" gives "a" and "b": between
    // the two separators end equals start, and nothing is added. At the end of the text start
    // becomes size + 1, which ends the loop.
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) segments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// A current folder as the system gives it, made of the bytes: absolute, without "." and ".."
// and without a closing separator.
std::string CurrentFolder(std::string_view bytes, PathSyntax syntax) {
    const bool windows = syntax == PathSyntax::kWindows;
    std::string folder;
    if (windows) {
        // The lowest bit of the first byte chooses between a network share and a drive, so the
        // fuzzer reaches both forms by changing one bit.
        const bool unc = !bytes.empty() && (bytes[0] & 1) != 0;
        // The mask keeps the value from being negative where char is signed. A first byte of 0x42
        // is 66, and 66 % 26 = 14 gives drive O; no bytes at all give drive C.
        const char drive = static_cast<char>('A' + (bytes.empty() ? 2 : bytes[0] & 0x7F) % 26);
        folder = unc ? "\\\\SRV\\SHARE" : std::string(1, drive) + ":";
    }
    // The colon separates too for Windows, so no piece can bring a second one into the folder. The
    // first byte is not used up by the choice above and can still be part of a piece.
    for (std::string_view segment : Segments(bytes, windows ? "\\/:" : "/")) {
        if (segment == "." || segment == "..") continue;
        folder += windows ? '\\' : '/';
        folder += segment;
    }
    if (folder.empty() || folder.back() == ':') folder += windows ? '\\' : '/';
    return folder;
}

bool Absolute(std::string_view name, PathSyntax syntax) {
    if (syntax == PathSyntax::kPosix) return StartsWith(name, "/");
    return StartsWith(name, "\\\\") || (name.size() >= 3 && name[1] == ':' && name[2] == '\\');
}

// Counts whole pieces only: "a/../b" has one, while "..." and "a.." have none.
std::size_t DotDots(std::string_view name) {
    std::size_t count = 0;
    for (std::string_view segment : Segments(name, "/")) count += segment == "..";
    return count;
}

void CheckRules(std::string_view name, std::string_view folder_bytes, std::string_view program,
                PathSyntax syntax) {
    const std::string directory = DirectoryOf(name, syntax);
    const std::string folder = FolderPart(name, syntax);
    Require(StartsWith(name, directory), "the directory of a name is a prefix of it");
    Require(StartsWith(name, folder), "the folder part of a name is a prefix of it");
    Require(StartsWith(folder, directory), "the directory is a prefix of the folder part");
    // Cutting a name twice must give no more than cutting it once.
    Require(folder.empty() || FolderPart(folder, syntax) == folder,
            "the folder part of a folder part is itself");
    Require(EndsWith(WithTxtExtension(name, syntax), ".txt"), "the .txt name ends with .txt");

    const std::string current = CurrentFolder(folder_bytes, syntax);
    const std::string absolute = AbsoluteName(name, current, syntax);
    // The rules below need a name to work on, so an empty one ends here.
    if (name.empty()) {
        Require(absolute.empty(), "an empty name stays empty");
        return;
    }
    Require(Absolute(absolute, syntax), "an absolute name is absolute");
    Require(AbsoluteName(absolute, current, syntax) == absolute,
            "making an absolute name absolute again changes nothing");
    const char* other = syntax == PathSyntax::kWindows ? "Q:\\OTHER" : "/other";
    // Q:\OTHER and /other merely have to differ from the usual current folder; if the result
    // changed, some part of the name was still taken as relative.
    Require(AbsoluteName(absolute, other, syntax) == absolute,
            "an absolute name does not depend on the current folder");
    const std::string derived = WithTxtExtension(absolute, syntax);
    Require(EndsWith(derived, ".txt"), "a derived destination ends with .txt");
    Require(!HasChargingFileExtension(derived, syntax), "a derived destination is no .s12 file");
    if (syntax == PathSyntax::kPosix) {
        // Collapsing "link/.." as text could lead to another directory when link is a symbolic
        // link. CurrentFolder adds no ".." of its own, so the counts before and after must be
        // equal.
        Require(DotDots(absolute) == DotDots(name), "every .. is left for the system");
        // A final "." names a folder just as a closing separator does, so "a/" and "a/." both have
        // to end with "/". The root is exempt, as it ends with its separator whatever the name
        // was.
        const bool closing = EndsWith(name, "/") || EndsWith(name, "/.") || name == ".";
        Require(closing == EndsWith(absolute, "/") || absolute == "/",
                "a closing separator stays, and none is added");
    }
    const std::string beside = DefaultDestination(program, "800.TXT", syntax);
    Require(EndsWith(beside, "800.TXT"), "the default destination ends with its file name");
    Require(StartsWith(beside, DirectoryOf(program, syntax)),
            "the default destination lies in the program's directory");
}

// The name that the shell makes of a quoted name: '...' taken as it is, \' a quote, $'...' with
// its escapes; false when the text is no such quoting.
bool Unquote(std::string_view quoted, std::string& name) {
    // Reads the pieces one after the other and joins them: 'it'\''s' is it, a quote and s, giving
    // it's. Any character outside the three forms makes the text no quoting.
    name.clear();
    for (std::size_t i = 0; i < quoted.size();) {
        if (quoted.substr(i, 2) == "\\'") {
            name += '\'';
            i += 2;
        } else if (quoted[i] == '\'') {
            // A backslash has no meaning between plain quotes, so the next quote is the end.
            const std::size_t end = quoted.find('\'', i + 1);
            if (end == std::string_view::npos) return false;
            name.append(quoted.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (quoted.substr(i, 2) == "$'") {
            for (i += 2; i < quoted.size() && quoted[i] != '\''; ++i) {
                // Inside $'...' only escapes are accepted; a plain character there, or a backslash
                // at the very end, is refused.
                if (quoted[i] != '\\' || i + 1 >= quoted.size()) return false;
                const char c = quoted[++i];
                const std::string_view letters = "abtnvfr";
                if (letters.find(c) != std::string_view::npos) {
                    // The two strings run in parallel: n is at index 3 of the letters, and index 3
                    // here is the line feed.
                    name += "\a\b\t\n\v\f\r"[letters.find(c)];
                } else if (i + 2 < quoted.size()) {
                    // Three octal digits make one byte: \303 is 3·64 + 0·8 + 3 = 195, or 0xC3. i
                    // stands on the first digit; the two others are skipped here and the loop
                    // steps on.
                    name += static_cast<char>(((c - '0') << 6) | ((quoted[i + 1] - '0') << 3) |
                                              (quoted[i + 2] - '0'));
                    i += 2;
                } else {
                    return false;
                }
            }
            // The loop also stops at the end of the text, which means that the closing quote is
            // missing.
            if (i >= quoted.size()) return false;
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

void CheckQuoting(std::string_view name) {
    const std::string shown = QuotedName(name);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(shown[i]);
        Require(byte >= 0x20 && byte != 0x7F, "a shown name holds no control byte");
        // UTF-8 writes the control characters U+0080 to U+009F as 0xC2 and a byte from 0x80 to
        // 0x9F. C2 85 is refused, while C2 A0 is allowed.
        const bool c1 = byte == 0xC2 && i + 1 < shown.size() &&
                        static_cast<std::uint8_t>(shown[i + 1]) >= 0x80 &&
                        static_cast<std::uint8_t>(shown[i + 1]) <= 0x9F;
        Require(!c1, "a shown name holds no C1 control character");
    }
    // A name shown unchanged has nothing to undo, so the way back is not tried.
    if (shown == name) {
        Require(!name.empty(), "an empty name is quoted");
        return;
    }
    // A text that passes through QuotedName twice must not gain a second layer. A name that
    // already is such a quoting therefore leaves by the branch above.
    Require(QuotedName(shown) == shown, "a quoted name is shown as it is");
    std::string back;
    Require(Unquote(shown, back), "a quoted name is the shell's quoting");
    Require(back == name, "the shell makes the name again of its quoting");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::string_view name = input.substr(0, first);
    // Without a NUL the whole input is the name. The test is needed because npos + 1 wraps to 0,
    // and substr would then hand out the whole input again as the folder; the program's file below
    // needs the same test.
    std::string_view rest = first == std::string_view::npos ? "" : input.substr(first + 1);
    const std::size_t second = rest.find('\0');
    const std::string_view folder = rest.substr(0, second);
    // Only the first two NUL bytes separate; later ones stay in the program's file, so it can hold
    // NUL bytes while the name and the folder cannot.
    const std::string_view program =
        second == std::string_view::npos ? "" : rest.substr(second + 1);
    // Both syntaxes run on every platform, because the syntax is an argument and not a property of
    // the build.
    for (PathSyntax syntax : {PathSyntax::kPosix, PathSyntax::kWindows}) {
        CheckRules(name, folder, program, syntax);
    }
    // Quoting takes no syntax, so one check per input is enough.
    CheckQuoting(name);
    return 0;
}
