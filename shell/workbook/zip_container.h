// A zip archive written front to back into a destination, as an Office Open XML package is
// stored: each member's deflated data as it comes, its CRC-32 and sizes after it (a data
// descriptor), so that nothing is written twice and the destination may be a pipe; the
// central directory at the end (with the Zip64 records once the archive passes 4 GiB). Every
// member carries the same time, 1980-01-01 00:00, so the same parts make the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run/file_layer.h"

class ZipContainer {
public:
    // The archive's bytes go to `dest` (WriteThrough), gathered into writes of about a MiB.
    explicit ZipContainer(TextFile& dest) : dest_(dest) {}

    // Begins the member `name` (ASCII), whose deflated data follows (Write).
    void BeginMember(std::string name);
    void Write(std::string_view deflated);
    // Ends the member begun last, of `size` bytes whose CRC-32 is `crc`. Throws IoError (EFBIG)
    // when the member or its deflated data passes 4 GiB, which a member without Zip64 cannot.
    void EndMember(std::uint32_t crc, std::uint64_t size);
    // A member whose deflated data is at hand (one stream, ended).
    void AddMember(std::string name, std::string_view deflated, std::uint32_t crc,
                   std::uint64_t size);
    // Writes the central directory and what is still gathered; the destination stays open.
    void Finish();

    // The bytes of the archive so far.
    std::uint64_t Offset() const { return offset_; }

private:
    struct Member {
        std::string name;
        std::uint64_t offset = 0;
        std::uint32_t crc = 0;
        std::uint64_t deflated = 0;
        std::uint64_t size = 0;
        bool described = false;  // sizes in a data descriptor after the data
    };
    void LocalHeader(const Member& member);
    void Put(std::string_view bytes);
    void Flush();

    TextFile& dest_;
    std::string gathered_;
    std::uint64_t offset_ = 0;
    std::uint64_t member_start_ = 0;  // where the open member's data began
    std::vector<Member> members_;
    bool open_ = false;
};
