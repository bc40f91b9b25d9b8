#include "shell/files/buffered_text_file.h"

void BufferedTextFile::Close() {
    try {
        buffer_.Flush();
    } catch (...) {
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
    } catch (const IoError&) {
    }
    try {
        CloseFile();
    } catch (const IoError&) {
    }
}
