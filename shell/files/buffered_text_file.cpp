/*
 * Sends buffered lines out before any direct write, so their order holds. Close still closes the
 * file when a flush fails, and passes that failure on.
 */
#include "shell/files/buffered_text_file.h"

#include <exception>

BufferedTextFile::BufferedTextFile(std::string name)
    : name_(std::move(name)), buffer_(*this, LineBuffer::kSize) {}

void BufferedTextFile::WriteThrough(std::string_view lines) {
    buffer_.Flush();
    if (!lines.empty()) WriteOut(lines.data(), lines.size());
}

void BufferedTextFile::Close() {
    if (!IsOpen()) return;  // closed already, by a Close that threw
    try {
        buffer_.Flush();
        FlushToDisk();
    } catch (...) {
        // A further IoError from closing is dropped, so that the caller gets the first failure.
        try {
            CloseFile();
        } catch (const IoError&) {
        }
        throw;
    }
    CloseFile();
}

void BufferedTextFile::Release() {
    if (!IsOpen()) return;
    try {
        buffer_.Flush();
    } catch (const std::exception&) {
    }
    try {
        CloseFile();
    } catch (const IoError&) {
    }
}
