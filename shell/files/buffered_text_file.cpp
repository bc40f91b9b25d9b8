#include "shell/files/buffered_text_file.h"

#include <exception>

BufferedTextFile::BufferedTextFile(std::string name, std::size_t write_behind)
    : name_(std::move(name)), buffer_(*this, write_behind == 0 ? LineBuffer::kSize : write_behind) {
    if (write_behind != 0) {
        ByteSink& sink = *this;
        behind_ = std::make_unique<WriteBehind>(sink, buffer_.Size(), kWriteBehindBuffers);
    }
}

void BufferedTextFile::HandOver(std::unique_ptr<char[]>& buffer, std::size_t size) {
    if (behind_ && !through_) {
        behind_->HandOver(buffer, size);
    } else {
        WriteOut(buffer.get(), size);
    }
}

void BufferedTextFile::WriteThrough(std::string_view lines) {
    if (!through_) {
        if (behind_) behind_->Finish();  // what was handed over comes first
        through_ = true;
    }
    buffer_.Flush();
    if (!lines.empty()) WriteOut(lines.data(), lines.size());
}

void BufferedTextFile::Close() {
    if (!IsOpen()) return;  // closed already, by a Close that threw
    try {
        buffer_.Flush();
        if (behind_) behind_->Finish();
    } catch (...) {
        behind_.reset();
        try {
            CloseFile();
        } catch (const IoError&) {
        }
        throw;
    }
    behind_.reset();
    CloseFile();
}

void BufferedTextFile::Release() {
    if (!IsOpen()) return;
    try {
        buffer_.Flush();
    } catch (const std::exception&) {
    }
    behind_.reset();  // after writing out what was handed over
    try {
        CloseFile();
    } catch (const IoError&) {
    }
}
