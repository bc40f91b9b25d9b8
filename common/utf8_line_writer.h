// A LineWriter that hands on every byte written to it to another writer recoded from code page
// 866 to UTF-8 (cp866::ToUtf8): the boxed tables of s12conv --encoding=UTF-8.
#pragma once

#include <memory>
#include <string_view>

#include "common/line_writer.h"

class Utf8LineWriter final : public LineWriter {
public:
    // `target` may be set later with Retarget, before the first write.
    explicit Utf8LineWriter(LineWriter* target = nullptr);

    // From now on the UTF-8 goes to `target`.
    void Retarget(LineWriter& target) { target_ = &target; }

    void WriteLine(std::string_view text) override;
    void WriteText(std::string_view text) override { Put(text); }
    void WriteLines(std::string_view lines) override { Put(lines); }
    // The room is this writer's own; CommitLines recodes it into the target.
    char* LinesRoom(std::size_t size) override;
    void CommitLines(const char* end) override;

private:
    // Recodes `text` into the target: whole lines in its room (LinesRoom, CommitLines), a
    // piece of a line too long for a room as text (WriteText).
    void Put(std::string_view text);

    LineWriter* target_;
    std::unique_ptr<char[]> room_;  // kMaxRoom bytes
    std::unique_ptr<char[]> utf8_;  // the UTF-8 of one piece
};
