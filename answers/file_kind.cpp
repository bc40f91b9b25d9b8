#include "answers/file_kind.h"

#include "calls/call_converter.h"
#include "calls/digit_table.h"
#include "meters/char_table.h"

namespace answers {

namespace {

constexpr std::uint8_t kEbcdicSpace = 0x40;
constexpr std::uint8_t kMeterSeparator = 0xEA;
constexpr std::size_t kSeparatorAt = 7;
constexpr std::uint8_t kFillerMark = 0xC6;  // "F", the first byte of a filler record
constexpr std::uint8_t kFillerLow = 0xFA;   // 0xFA to 0xFF are "F" too
constexpr std::size_t kTrunkGroupsEnd = 59;  // INC and OUTG: the bytes 55..58 of a record
constexpr std::size_t kMinMeterEntries = 8;
constexpr std::size_t kMinCallRecords = 4;

bool IsDigit(std::uint8_t byte) {
    return byte >= 0xF0 && byte <= 0xF9;
}

// All `size` bytes are 0x40, or all are 0x00.
bool IsBlank(const std::uint8_t* bytes, std::size_t size) {
    const std::uint8_t first = bytes[0];
    if (first != kEbcdicSpace && first != 0x00) return false;
    for (std::size_t i = 1; i < size; ++i) {
        if (bytes[i] != first) return false;
    }
    return true;
}

bool IsMeterEntry(const std::uint8_t* entry) {
    for (std::size_t i = 0; i < meters::kEntrySize; ++i) {
        if (i == kSeparatorAt ? entry[i] != kMeterSeparator : !IsDigit(entry[i])) return false;
    }
    return true;
}

bool IsCallRecord(const std::uint8_t* record) {
    // A filler record as the converter tells one: its first byte "F" (0xC6, or 0xFA to 0xFF),
    // whatever its other bytes hold.
    if (record[0] == kFillerMark || record[0] >= kFillerLow) return true;
    if (!IsDigit(record[0])) return false;
    for (std::size_t i = 1; i < calls::kDecodedBytes; ++i) {
        const std::uint8_t byte = record[i];
        if (!IsDigit(byte) && byte != kEbcdicSpace && byte != 0x5C && byte != 0x7B) return false;
    }
    // The trunk groups are binary: a run of EBCDIC digits alone, as in a block of nothing but
    // digits, is no call record.
    for (std::size_t i = calls::kDecodedBytes; i < kTrunkGroupsEnd; ++i) {
        if (!IsDigit(record[i])) return true;
    }
    return false;
}

// At least `least` items of this kind, and at least half of those that are not blank.
bool Fits(std::size_t of_kind, std::size_t not_blank, std::size_t least) {
    return of_kind >= least && 2 * of_kind >= not_blank;
}

// What the two readings of the first bytes found.
struct Readings {
    std::size_t entries = 0, meter_entries = 0;  // not blank, and meter entries among them
    std::size_t records = 0, call_records = 0;   // not blank, and call records among them

    bool Meter() const { return Fits(meter_entries, entries, kMinMeterEntries); }
    bool Call() const { return Fits(call_records, records, kMinCallRecords); }
};

Readings Read(const std::uint8_t* bytes, std::size_t size) {
    if (size > kFileKindBytes) size = kFileKindBytes;
    Readings found;
    for (std::size_t at = 0; at + meters::kEntrySize <= size; at += meters::kEntrySize) {
        if (IsBlank(bytes + at, meters::kEntrySize)) continue;
        ++found.entries;
        if (IsMeterEntry(bytes + at)) ++found.meter_entries;
    }
    for (std::size_t block = 0; block < size; block += calls::kBlockSize) {
        for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
            const std::size_t at = block + calls::kBlockHeader + calls::kRecordSize * n;
            if (at + calls::kRecordSize > size) break;
            if (IsBlank(bytes + at, calls::kDecodedBytes)) continue;
            ++found.records;
            if (IsCallRecord(bytes + at)) ++found.call_records;
        }
    }
    return found;
}

}  // namespace

FileKind GuessFileKind(const std::uint8_t* bytes, std::size_t size) {
    const Readings found = Read(bytes, size);
    const bool meter = found.Meter();
    const bool call = found.Call();
    if (meter && !call) return FileKind::kMeterEntries;
    if (call && !meter) return FileKind::kCallRecords;
    return FileKind::kUnknown;
}

bool LooksLikeNoChargingFile(const std::uint8_t* bytes, std::size_t size) {
    const Readings found = Read(bytes, size);
    return found.entries >= kMinMeterEntries && found.records >= kMinCallRecords &&
           !found.Meter() && !found.Call();
}

}  // namespace answers
