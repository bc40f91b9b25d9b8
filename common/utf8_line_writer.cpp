#include "common/utf8_line_writer.h"

#include "common/cp866_utf8.h"

Utf8LineWriter::Utf8LineWriter(LineWriter* target)
    : target_(target), room_(new char[kMaxRoom]), utf8_(new char[cp866::Utf8Room(kMaxRoom)]) {}

void Utf8LineWriter::WriteLine(std::string_view text) {
    if (text.size() + 2 <= kMaxRoom) {
        // The line and its end in one piece, as most lines are.
        char* end = cp866::ToUtf8(text.data(), text.size(), utf8_.get());
        *end++ = '\r';
        *end++ = '\n';
        target_->WriteLines(
            std::string_view(utf8_.get(), static_cast<std::size_t>(end - utf8_.get())));
        return;
    }
    Put(text);
    target_->WriteLines("\r\n");
}

char* Utf8LineWriter::LinesRoom(std::size_t size) {
    (void)size;
    return room_.get();
}

void Utf8LineWriter::CommitLines(const char* end) {
    Put(std::string_view(room_.get(), static_cast<std::size_t>(end - room_.get())));
}

void Utf8LineWriter::Put(std::string_view text) {
    while (!text.empty()) {
        const std::size_t size = text.size() < kMaxRoom ? text.size() : kMaxRoom;
        const char* end = cp866::ToUtf8(text.data(), size, utf8_.get());
        const std::string_view utf8(utf8_.get(), static_cast<std::size_t>(end - utf8_.get()));
        if (utf8.size() >= 2 && utf8.substr(utf8.size() - 2) == "\r\n") {
            target_->WriteLines(utf8);
        } else {
            target_->WriteText(utf8);
        }
        text.remove_prefix(size);
    }
}
