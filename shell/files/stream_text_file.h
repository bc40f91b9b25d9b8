// A destination written to a descriptor that the process was given (standard output): never
// cut, never closed, written in the buffer's pieces; one that is not a
// regular file is written so that a stop request ends a wait for room (WatchStop). A reader that
// has gone away ends the run with an error that says so. A Windows console is written the
// characters of the bytes in the text's encoding, so that it shows the tables
// (descriptor_io::WriteToConsole); any other destination takes the bytes unchanged.
#pragma once

#include <string>

#include "shell/files/buffered_text_file.h"
#include "shell/files/descriptor_io.h"

class StreamTextFile final : public BufferedTextFile {
public:
    // `name` is for messages ("standard output"); `encoding` tells a console how to show the
    // bytes.
    StreamTextFile(
        int fd, std::string name,
        descriptor_io::TextEncoding encoding = descriptor_io::TextEncoding::kCodePage866);
    ~StreamTextFile() override;

private:
    bool IsOpen() const override { return open_; }
    // The descriptor stays open: it is the process's.
    void CloseFile() override;
    // A regular file behind the descriptor (a redirection to a file) is flushed to the disk.
    void FlushToDisk() override;
    void WriteOut(const char* data, std::size_t size) override;

    int fd_;
    bool console_ = false;  // a Windows console: written characters, not bytes
    descriptor_io::TextEncoding encoding_;
    std::string pending_;   // the start of a UTF-8 sequence that the next bytes complete
    bool regular_ = false;  // else waits for room in slices (descriptor_io::WriteToStream)
    int own_fd_ = -1;  // not a regular file: its own nonblocking descriptor, where there is one
    bool open_ = true;
};
