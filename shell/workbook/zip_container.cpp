/*
 * Lays out the records of a zip archive one after another and passes them on through a gathering
 * buffer, without going back to bytes already sent. A streamed member goes through BeginMember,
 * Write and EndMember, a ready one through AddMember; open_ makes a nested or unmatched call throw
 * std::logic_error. offset_ counts bytes as they are handed over, gathered or not, and gives the
 * positions kept in members_. Finish turns members_ into the central directory and must come last.
 */
#include "shell/workbook/zip_container.h"

#include <cerrno>
#include <stdexcept>

namespace {

constexpr std::size_t kGatherBytes = 1 << 20;
constexpr std::uint64_t k32 = 0xFFFFFFFFu;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDescribed = 0x0008;  // CRC-32 and sizes after the data

// Appends the low `bytes` bytes, lowest first: 0x04034b50 in 4 bytes becomes 50 4B 03 04. Higher
// bits are dropped silently, so a value must be checked against its field before it comes here.
void Le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

void ZipContainer::Put(std::string_view bytes) {
    gathered_.append(bytes);
    offset_ += bytes.size();
    if (gathered_.size() >= kGatherBytes) Flush();
}

void ZipContainer::Flush() {
    if (gathered_.empty()) return;
    dest_.WriteThrough(gathered_);
    gathered_.clear();
}

void ZipContainer::LocalHeader(const Member& member) {
    std::string h;
    Le(h, 0x04034b50, 4);
    Le(h, 20, 2);  // version 2.0 to extract
    Le(h, member.described ? kDescribed : 0, 2);
    Le(h, kDeflated, 2);
    Le(h, 0, 2);  // time 00:00
    Le(h, kDosDate, 2);
    Le(h, member.described ? 0 : member.crc, 4);
    Le(h, member.described ? 0 : member.deflated, 4);
    Le(h, member.described ? 0 : member.size, 4);
    Le(h, member.name.size(), 2);
    Le(h, 0, 2);
    h += member.name;
    Put(h);
}

void ZipContainer::BeginMember(std::string name) {
    if (open_) throw std::logic_error("a zip member begun inside another");
    Member member;
    member.name = std::move(name);
    // Taken before the header moves offset_, as the directory points at the header; member_start_
    // is taken after it, so that the header does not count as deflated data.
    member.offset = offset_;
    member.described = true;
    LocalHeader(member);
    members_.push_back(std::move(member));
    member_start_ = offset_;
    open_ = true;
}

void ZipContainer::Write(std::string_view deflated) {
    if (deflated.size() >= kGatherBytes) {
        // What is gathered precedes this data in the archive, so it has to go out first. Put is
        // bypassed, hence offset_ is advanced by hand.
        Flush();
        dest_.WriteThrough(deflated);
        offset_ += deflated.size();
    } else {
        Put(deflated);
    }
}

void ZipContainer::EndMember(std::uint32_t crc, std::uint64_t size) {
    if (!open_) throw std::logic_error("a zip member ended that was not begun");
    open_ = false;
    Member& member = members_.back();
    member.crc = crc;
    member.size = size;
    member.deflated = offset_ - member_start_;
    if (member.size > k32 || member.deflated > k32) {
        throw IoError(ErrnoCode(EFBIG), "write", member.name,
                      "a part of the workbook passes 4 GiB");
    }
    std::string d;
    Le(d, 0x08074b50, 4);
    Le(d, crc, 4);
    Le(d, member.deflated, 4);
    Le(d, member.size, 4);
    Put(d);
}

void ZipContainer::AddMember(std::string name, std::string_view deflated, std::uint32_t crc,
                             std::uint64_t size) {
    if (open_) throw std::logic_error("a zip member added inside another");
    // Checked before the header is written and before `name` is moved from, so a refusal adds
    // nothing to the archive and can still name the member.
    if (size > k32 || deflated.size() > k32) {
        throw IoError(ErrnoCode(EFBIG), "write", name, "a part of the workbook passes 4 GiB");
    }
    Member member{std::move(name), offset_, crc, deflated.size(), size, false};
    LocalHeader(member);
    Write(deflated);
    members_.push_back(std::move(member));
}

void ZipContainer::Finish() {
    if (open_) throw std::logic_error("a zip finished inside a member");
    const std::uint64_t directory = offset_;
    for (const Member& m : members_) {
        // An offset equal to k32 counts as far too, since that value in the 4-byte field means
        // that the real offset is in the Zip64 field.
        const bool far = m.offset >= k32;
        std::string c;
        Le(c, 0x02014b50, 4);
        Le(c, far ? 45 : 20, 2);  // made by: MS-DOS attributes, version 4.5 or 2.0
        Le(c, far ? 45 : 20, 2);
        Le(c, m.described ? kDescribed : 0, 2);
        Le(c, kDeflated, 2);
        Le(c, 0, 2);
        Le(c, kDosDate, 2);
        Le(c, m.crc, 4);
        Le(c, m.deflated, 4);
        Le(c, m.size, 4);
        Le(c, m.name.size(), 2);
        Le(c, far ? 12 : 0, 2);  // the Zip64 field of the offset
        Le(c, 0, 2);             // no comment
        Le(c, 0, 2);             // disk 0
        Le(c, 0, 2);             // internal attributes
        Le(c, 0, 4);             // external attributes
        Le(c, far ? k32 : m.offset, 4);
        c += m.name;
        if (far) {
            Le(c, 0x0001, 2);
            Le(c, 8, 2);
            Le(c, m.offset, 8);
        }
        Put(c);
    }
    const std::uint64_t directory_size = offset_ - directory;
    const std::uint64_t count = members_.size();
    const bool zip64 = directory >= k32 || directory_size >= k32 || count >= 0xFFFF;
    std::string e;
    if (zip64) {
        const std::uint64_t record = offset_;
        Le(e, 0x06064b50, 4);
        // 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8 = 44: the two versions, two disk numbers, two counts, the
        // directory's size and its offset.
        Le(e, 44, 8);  // the record's size after this field
        Le(e, 45, 2);
        Le(e, 45, 2);
        Le(e, 0, 4);
        Le(e, 0, 4);
        Le(e, count, 8);
        Le(e, count, 8);
        Le(e, directory_size, 8);
        Le(e, directory, 8);
        Le(e, 0x07064b50, 4);
        Le(e, 0, 4);
        Le(e, record, 8);
        Le(e, 1, 4);
    }
    Le(e, 0x06054b50, 4);
    Le(e, 0, 2);
    Le(e, 0, 2);
    Le(e, zip64 ? 0xFFFF : count, 2);
    Le(e, zip64 ? 0xFFFF : count, 2);
    Le(e, zip64 ? k32 : directory_size, 4);
    Le(e, zip64 ? k32 : directory, 4);
    Le(e, 0, 2);
    Put(e);
    // Put sends bytes on only once a MiB is gathered, so the end of the archive would otherwise
    // stay in the buffer.
    Flush();
}
