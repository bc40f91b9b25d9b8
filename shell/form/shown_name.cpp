/*
 * Pairs a name's bytes with its displayable text.
 */
#include "shell/form/shown_name.h"

#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"

std::string ShownText(std::string_view name) {
    if (HasControlCharacter(name)) return QuotedName(name);
    std::string shown;
    while (!name.empty()) {
        const std::size_t length = Utf8SequenceLength(name);
        // A length of 0 replaces one byte only, so reading resumes at the next byte and the loop
        // always advances.
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            name.remove_prefix(1);
        } else {
            shown.append(name.substr(0, length));
            name.remove_prefix(length);
        }
    }
    return shown;
}

const std::string& ShownName::Set(std::string name) {
    // Must precede the move, which gives the name's contents away.
    shown_ = ShownText(name);
    name_ = std::move(name);
    return shown_;
}

std::string ShownName::NameFor(const std::string& field_text) const {
    return field_text == shown_ ? name_ : field_text;
}
