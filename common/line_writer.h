// Where converters put their output: whole lines of 8-bit characters.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class LineWriter {
public:
    // The most that LinesRoom gives: enough for the lines of any one block.
    static constexpr std::size_t kMaxRoom = 4096;

    virtual ~LineWriter() = default;
    // Writes the text followed by CR LF.
    virtual void WriteLine(std::string_view text) = 0;
    // Writes the text with no line end (the closing line of a listing).
    virtual void WriteText(std::string_view text) = 0;
    // Writes several whole lines at once: `lines` holds each line's text followed by CR LF,
    // and no text holds CR LF itself. Unless a writer does better, the lines go to WriteLine
    // one by one.
    virtual void WriteLines(std::string_view lines) {
        while (!lines.empty()) {
            const std::size_t end = lines.find("\r\n");
            WriteLine(lines.substr(0, end));
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 2);
        }
    }
    // Room for whole lines written in place, as WriteLines takes them: `size` bytes (at most
    // kMaxRoom) from the returned pointer, valid until the next call of this writer. The lines
    // written from it up to `end` go out with CommitLines(end); uncommitted ones are dropped.
    // Unless a writer does better, the room is a buffer of its own whose lines go to WriteLines.
    virtual char* LinesRoom(std::size_t size) {
        (void)size;
        if (!room_) room_.reset(new char[kMaxRoom]);
        return room_.get();
    }
    virtual void CommitLines(const char* end) {
        WriteLines(std::string_view(room_.get(), static_cast<std::size_t>(end - room_.get())));
    }

private:
    std::unique_ptr<char[]> room_;
};
