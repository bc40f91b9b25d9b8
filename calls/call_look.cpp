#include "calls/call_look.h"

#include "calls/call_converter.h"
#include "calls/digit_table.h"

namespace calls {

namespace {

constexpr std::uint8_t kEbcdicSpace = 0x40;
constexpr std::uint8_t kFillerMark = 0xC6;   // "F", the first byte of a filler record
constexpr std::uint8_t kFillerLow = 0xFA;    // 0xFA to 0xFF are "F" too
constexpr std::size_t kTrunkGroupsEnd = 59;  // INC and OUTG: the bytes 55..58 of a record
constexpr std::size_t kMinCallRecords = 4;

bool IsCallRecord(const std::uint8_t* record) {
    // A filler record as the converter tells one: its first byte "F" (0xC6, or 0xFA to 0xFF),
    // whatever its other bytes hold.
    if (record[0] == kFillerMark || record[0] >= kFillerLow) return true;
    if (!IsEbcdicDigit(record[0])) return false;
    for (std::size_t i = 1; i < kDecodedBytes; ++i) {
        const std::uint8_t byte = record[i];
        if (!IsEbcdicDigit(byte) && byte != kEbcdicSpace && byte != 0x5C && byte != 0x7B) {
            return false;
        }
    }
    // The trunk groups are binary: a run of EBCDIC digits alone, as in a block of nothing but
    // digits, is no call record.
    for (std::size_t i = kDecodedBytes; i < kTrunkGroupsEnd; ++i) {
        if (!IsEbcdicDigit(record[i])) return true;
    }
    return false;
}

}  // namespace

FileLook LooksLike(const std::uint8_t* bytes, std::size_t size) {
    if (size > kLookBytes) size = kLookBytes;
    std::size_t records = 0, call_records = 0;
    for (std::size_t block = 0; block < size; block += kBlockSize) {
        for (std::size_t n = 0; n < kRecordsPerBlock; ++n) {
            const std::size_t at = block + kBlockHeader + kRecordSize * n;
            if (at + kRecordSize > size) break;
            if (IsBlankItem(bytes + at, kDecodedBytes)) continue;
            ++records;
            if (IsCallRecord(bytes + at)) ++call_records;
        }
    }
    return LookOf(call_records, records, kMinCallRecords);
}

}  // namespace calls
