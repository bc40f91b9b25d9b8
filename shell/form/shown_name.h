// A file name in a text field. A field shows UTF-8 text; a name from the command line, a dialog
// or a drop may hold bytes that are not UTF-8 (a CP1251 name on Linux) or control characters,
// which no field can show. Such a name is shown quoted as messages quote it ('x'$'\377''.s12'),
// so that every byte stands in the field as text of its own, and the field's text is read back
// as the shell reads a quoted word: an edit changes only the bytes it touches (End and "2" turn
// 'x'$'\377''.txt' into 'x'$'\377''.txt'2, the name x\377.txt2).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text a field shows for a name: the name itself when every character is printable UTF-8
// (or it is empty), otherwise the name quoted as messages quote it (QuotedName: "a\nb" as
// 'a'$'\n''b', "\xFF" as ''$'\377').
std::string ShownText(std::string_view name);

// The bytes that a word in the shell's quoting stands for: '...' as it stands; $'...' with the
// escapes of the shell (\a \b \e \f \n \r \t \v \\ \' \" \?, one to three octal digits, \x with
// one or two hexadecimal digits; any other backslash stays as it is); \' outside quotes a quote,
// as QuotedName writes one ('it'\''s'); every other character, a backslash too (the separator of
// Windows names), as it is. None when a quote is left open.
std::optional<std::string> UnquotedText(std::string_view text);

class ShownName {
public:
    // Remembers the name and returns the text that the field is to show.
    const std::string& Set(std::string name);
    // The name behind the field's current text: the remembered bytes while the field still
    // shows what Set returned; for a name shown quoted, the bytes that the edited text stands
    // for while it still reads as a quoted word; otherwise the text itself, as typed.
    std::string NameFor(const std::string& field_text) const;

private:
    std::string name_;
    std::string shown_;
    bool quoted_ = false;  // shown_ is the name quoted
};
