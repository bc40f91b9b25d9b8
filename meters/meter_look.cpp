/*
 * Counts the entries that are not blank and, among them, those shaped like a meter entry, and
 * leaves the verdict to LookOf.
 */
#include "meters/meter_look.h"

#include "meters/char_table.h"

namespace meters {

namespace {

constexpr std::uint8_t kMeterSeparator = 0xEA;
constexpr std::size_t kSeparatorAt = 7;
constexpr std::size_t kMinMeterEntries = 8;

bool IsMeterEntry(const std::uint8_t* entry) {
    for (std::size_t i = 0; i < kEntrySize; ++i) {
        // Tests the raw bytes, so CharTable need not be filled; a letter that the listing would
        // show still fails here.
        if (i == kSeparatorAt ? entry[i] != kMeterSeparator : !IsEbcdicDigit(entry[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

FileLook LooksLike(const std::uint8_t* bytes, std::size_t size) {
    if (size > kLookBytes) size = kLookBytes;
    std::size_t entries = 0, meter_entries = 0;
    // A cut-off entry at the end is passed over: 40 bytes give two entries.
    for (std::size_t at = 0; at + kEntrySize <= size; at += kEntrySize) {
        if (IsBlankItem(bytes + at, kEntrySize)) continue;
        ++entries;
        if (IsMeterEntry(bytes + at)) ++meter_entries;
    }
    return LookOf(meter_entries, entries, kMinMeterEntries);
}

}  // namespace meters
