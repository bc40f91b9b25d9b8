// Which type of charging file the first bytes of a source look like: meter entries (type 803)
// or call records (type 800), so that s12conv can warn when a source seems not to be of the
// type it is converted as.
#pragma once

#include <cstddef>
#include <cstdint>

namespace answers {

enum class FileKind {
    kUnknown,       // too little to tell, or like neither or both
    kMeterEntries,  // 16-byte entries of EBCDIC digits with 0xEA after the seventh
    kCallRecords,   // 2048-byte blocks of call records in EBCDIC digits and filler records
};

// The most first bytes that GuessFileKind looks at: four call-record blocks, five meter blocks
// and some.
inline constexpr std::size_t kFileKindBytes = 8 * 1024;

// Looks at the first `size` bytes of a source (those after kFileKindBytes are not looked at).
// Each of the two readings counts its items that are not blank (all 0x40 or all 0x00): as
// meter entries, those with 0xEA between seven and eight EBCDIC digits; as call records (34 a
// block after 8 leading bytes), those whose 55 character bytes are EBCDIC digits, blanks, "*"
// and "#" beginning with a digit, followed by trunk groups that are not all EBCDIC digits
// (binary numbers), or a filler record (its first byte 0xC6 or 0xFA to 0xFF, whatever follows,
// as the converter tells one). A reading fits when at least half of
// its items, and at least a few (eight entries, four records), are of that kind. The answer is
// the kind whose reading alone fits; kUnknown otherwise, so that a short or blank start, or
// one damaged beyond both readings, never gives an answer.
FileKind GuessFileKind(const std::uint8_t* bytes, std::size_t size);

// True when the first bytes hold enough items to tell (eight entries and four records that are
// not blank, as GuessFileKind counts them) and fit neither reading: a file of no charging
// type, such as a text or a picture. A short or blank start is never one.
bool LooksLikeNoChargingFile(const std::uint8_t* bytes, std::size_t size);

}  // namespace answers
