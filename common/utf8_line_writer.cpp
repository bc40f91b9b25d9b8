#include "common/utf8_line_writer.h"

#include <cstring>

#include "common/cp866_utf8.h"

namespace {

// The most bytes recoded straight into the target's room: their UTF-8 and the slack of
// cp866::ToUtf8 fit in LineWriter::kMaxRoom.
constexpr std::size_t kPiece = (LineWriter::kMaxRoom - 64) / cp866::kMaxUtf8Bytes;
static_assert(cp866::Utf8Room(kPiece) <= LineWriter::kMaxRoom);

// The end of the last whole line in `text` (after its CR LF), or 0 when it holds none.
std::size_t WholeLinesEnd(std::string_view text) {
    // A part of one long line holds no line end at all: found at once, not byte by byte.
    if (std::memchr(text.data(), '\n', text.size()) == nullptr) return 0;
    for (std::size_t end = text.size(); end >= 2; --end) {
        if (text[end - 1] == '\n' && text[end - 2] == '\r') return end;
    }
    return 0;
}

}  // namespace

Utf8LineWriter::Utf8LineWriter(LineWriter* target)
    : target_(target), room_(new char[kMaxRoom]), utf8_(new char[cp866::Utf8Room(kMaxRoom)]) {}

void Utf8LineWriter::WriteLine(std::string_view text) {
    if (text.size() + 2 <= kPiece) {
        // The line and its end in the target's room, as most lines go.
        char* const room = target_->LinesRoom(cp866::Utf8Room(text.size() + 2));
        char* end = cp866::ToUtf8(text.data(), text.size(), room);
        *end++ = '\r';
        *end++ = '\n';
        target_->CommitLines(end);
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
        std::size_t size = text.size() < kPiece ? text.size() : kPiece;
        // Whole lines go straight into the target's room; a piece of a longer line, or what
        // follows the last line end, through this writer's own buffer as text.
        if (const std::size_t lines = WholeLinesEnd(text.substr(0, size)); lines > 0) {
            char* const room = target_->LinesRoom(cp866::Utf8Room(lines));
            target_->CommitLines(cp866::ToUtf8(text.data(), lines, room));
            text.remove_prefix(lines);
            continue;
        }
        size = text.size() < kMaxRoom ? text.size() : kMaxRoom;
        const char* const end = cp866::ToUtf8(text.data(), size, utf8_.get());
        target_->WriteText(
            std::string_view(utf8_.get(), static_cast<std::size_t>(end - utf8_.get())));
        text.remove_prefix(size);
    }
}
