// A file name in a text field. A field shows UTF-8 text; a name from the command line, a dialog
// or a drop may hold bytes that are not UTF-8 (a CP1251 name on Linux), which the field shows
// as U+FFFD. The name's own bytes are kept for as long as the field shows it unchanged.
#pragma once

#include <string>
#include <string_view>

// The text a field shows for a name: the name itself when it is valid UTF-8, otherwise each
// byte that is not part of a valid UTF-8 sequence shown as U+FFFD. A name with a control
// character is shown quoted as messages quote it (QuotedName: "a\nb" as 'a'$'\n''b'), so that
// no field shows one as a blank.
std::string ShownText(std::string_view name);

class ShownName {
public:
    // Remembers the name and returns the text that the field is to show.
    const std::string& Set(std::string name);
    // The name behind the field's current text: the remembered bytes while the field still
    // shows what Set returned, otherwise the text itself, as typed.
    std::string NameFor(const std::string& field_text) const;

private:
    std::string name_;
    std::string shown_;
};
