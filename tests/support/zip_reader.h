// A zip archive read back for tests, by its central directory: each member's name, its local
// header's flags, its data inflated and checked against the CRC-32 and sizes the directory
// gives (and, for a member with a data descriptor, the descriptor's), and the archive's end
// records. Any fault of the archive is thrown as std::runtime_error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ZipMember {
    std::string name;
    std::string data;        // inflated
    std::uint64_t offset;    // of its local header
    bool described;          // CRC-32 and sizes in a data descriptor after the data
    std::uint16_t dos_date;  // of the local header
};

struct ZipArchive {
    std::vector<ZipMember> members;  // in the order of the central directory
    bool zip64 = false;              // the end records of Zip64 are there

    const ZipMember* Find(const std::string& name) const;
};

// Reads `bytes` whole; `offset_base` is added to every offset read from the archive, for an
// archive whose first `offset_base` bytes were not kept (their members cannot be read).
ZipArchive ReadZip(const std::string& bytes, std::uint64_t offset_base = 0);

// Inflates a raw deflate stream (as a zip member holds it), which must end exactly where
// `deflated` ends.
std::string Inflate(const std::string& deflated);

}  // namespace testing_support
