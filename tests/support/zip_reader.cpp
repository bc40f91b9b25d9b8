/*
 * Takes an archive apart from its end: ReadZip finds the end record, follows it (or the Zip64
 * record) to the central directory, and goes from each entry there to the member's local header
 * and data. Offsets stored in the archive count from its true beginning, so base is taken off
 * before one serves as an index into bytes. Le reads the numbers, Inflate unpacks the data, and
 * the first fault found ends the reading with a throw.
 */
#include "support/zip_reader.h"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

namespace {

// Builds the number from its last byte down, since zip stores the lowest byte first: 50 4B 05 06
// becomes 0x06054B50. The cast keeps a byte of 0x80 or more from being sign-extended.
std::uint64_t Le(const std::string& bytes, std::uint64_t at, int size) {
    if (at + static_cast<std::uint64_t>(size) > bytes.size()) {
        throw std::runtime_error("zip: a record runs past the end");
    }
    std::uint64_t value = 0;
    for (int i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

// The pointer leads into members, so it holds only while the archive lives and its list is
// unchanged. Of two members with one name, the first is found.
const ZipMember* ZipArchive::Find(const std::string& name) const {
    for (const ZipMember& member : members) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

std::string Inflate(const std::string& deflated) {
    z_stream z{};
    // Negative window bits make zlib expect a bare deflate stream, without the zlib header and
    // checksum.
    if (inflateInit2(&z, -15) != Z_OK) throw std::runtime_error("inflateInit2");
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    int result = Z_OK;
    while (result == Z_OK) {
        char chunk[1 << 16];
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
        if (result == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    // Bytes left over after the stream's end are a fault, as is a stream cut short. inflateEnd
    // comes before the throw, so zlib's memory is released either way.
    const bool ended = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!ended) throw std::runtime_error("zip: the deflated data does not end where it should");
    return out;
}

ZipArchive ReadZip(const std::string& bytes, std::uint64_t base) {
    if (bytes.size() < 22) throw std::runtime_error("zip: too short");
    // The end record is taken to be the last 22 bytes, so an archive with a comment after it is
    // refused.
    const std::uint64_t end = bytes.size() - 22;
    if (Le(bytes, end, 4) != 0x06054b50) throw std::runtime_error("zip: no end record last");
    ZipArchive archive;
    std::uint64_t count = Le(bytes, end + 10, 2);
    std::uint64_t directory_size = Le(bytes, end + 12, 4);
    std::uint64_t directory = Le(bytes, end + 16, 4);
    if (directory == 0xFFFFFFFF || count == 0xFFFF) {
        // The locator before the end record names the Zip64 end record.
        if (Le(bytes, end - 20, 4) != 0x07064b50) throw std::runtime_error("zip: no locator");
        const std::uint64_t record = Le(bytes, end - 12, 8) - base;
        if (Le(bytes, record, 4) != 0x06064b50) throw std::runtime_error("zip: no Zip64 record");
        count = Le(bytes, record + 32, 8);
        directory_size = Le(bytes, record + 40, 8);
        directory = Le(bytes, record + 48, 8);
        archive.zip64 = true;
    }
    std::uint64_t at = directory - base;
    if (at + directory_size > end) throw std::runtime_error("zip: the directory runs past");
    for (std::uint64_t n = 0; n < count; ++n) {
        if (Le(bytes, at, 4) != 0x02014b50) throw std::runtime_error("zip: no directory entry");
        ZipMember member{};
        const std::uint32_t crc = static_cast<std::uint32_t>(Le(bytes, at + 16, 4));
        const std::uint64_t deflated = Le(bytes, at + 20, 4);
        const std::uint64_t size = Le(bytes, at + 24, 4);
        const std::uint64_t name_length = Le(bytes, at + 28, 2);
        const std::uint64_t extra_length = Le(bytes, at + 30, 2);
        const std::uint64_t comment_length = Le(bytes, at + 32, 2);
        member.offset = Le(bytes, at + 42, 4);
        member.name = bytes.substr(at + 46, name_length);
        if (member.offset == 0xFFFFFFFF) {
            const std::uint64_t extra = at + 46 + name_length;
            // Twelve bytes are the least that can hold the id (2), the length (2) and the offset
            // (8). The offset comes first in the field only while both sizes fit in the directory
            // entry itself, which is the case read here.
            if (extra_length < 12 || Le(bytes, extra, 2) != 1) {
                throw std::runtime_error("zip: no Zip64 offset of " + member.name);
            }
            member.offset = Le(bytes, extra + 4, 8);
        }
        at += 46 + name_length + extra_length + comment_length;
        // Such a member is still listed with its name and offset, so Find returns it, but its data
        // stays empty and its other fields zero.
        if (member.offset < base) {  // not kept
            archive.members.push_back(member);
            continue;
        }
        const std::uint64_t local = member.offset - base;
        if (Le(bytes, local, 4) != 0x04034b50) throw std::runtime_error("zip: no local header");
        const std::uint64_t flags = Le(bytes, local + 6, 2);
        member.described = (flags & 8) != 0;
        member.dos_date = static_cast<std::uint16_t>(Le(bytes, local + 12, 2));
        if (bytes.substr(local + 30, Le(bytes, local + 26, 2)) != member.name) {
            throw std::runtime_error("zip: local name differs for " + member.name);
        }
        // The local header's own extra length is used, because it may differ from the one in the
        // directory.
        const std::uint64_t data = local + 30 + Le(bytes, local + 26, 2) + Le(bytes, local + 28, 2);
        if (data + deflated > bytes.size()) throw std::runtime_error("zip: data runs past");
        member.data = Inflate(bytes.substr(data, deflated));
        if (member.described) {
            const std::uint64_t d = data + deflated;
            if (Le(bytes, d, 4) != 0x08074b50 || Le(bytes, d + 4, 4) != crc ||
                Le(bytes, d + 8, 4) != deflated || Le(bytes, d + 12, 4) != size) {
                throw std::runtime_error("zip: data descriptor differs for " + member.name);
            }
        } else if (Le(bytes, local + 14, 4) != crc || Le(bytes, local + 18, 4) != deflated) {
            throw std::runtime_error("zip: local header differs for " + member.name);
        }
        if (member.data.size() != size) throw std::runtime_error("zip: size of " + member.name);
        const uLong found = crc32(0, reinterpret_cast<const Bytef*>(member.data.data()),
                                  static_cast<uInt>(member.data.size()));
        if (found != crc) throw std::runtime_error("zip: CRC-32 of " + member.name);
        archive.members.push_back(std::move(member));
    }
    return archive;
}

}  // namespace testing_support
