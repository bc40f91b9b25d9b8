// A raw deflate stream, as a zip member holds it, made of pieces compressed apart and on any
// thread: each piece but the last ends on a byte boundary with an empty stored block (a sync
// flush), so that the pieces joined in order are one stream, and the last one ends it. The
// CRC-32 of the whole is put together from the pieces' own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// zlib's level 2: on the sheets' XML as fast as level 1 and 7 % smaller; levels 3 and up cost
// more time than they save in size (README, Performance).
inline constexpr int kPieceLevel = 2;

class PieceDeflater {
public:
    // Throws std::bad_alloc when zlib cannot have its memory.
    explicit PieceDeflater(int level = kPieceLevel);
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // Compresses `data` as one piece, owing nothing to the pieces before it, and appends it
    // to `out`; `last` ends the stream.
    void Compress(std::string_view data, bool last, std::string& out);

private:
    struct Stream;
    Stream* stream_;
};

// The CRC-32 of zip after `data` has followed the bytes whose CRC-32 is `crc` (0 for none).
std::uint32_t Crc32(std::uint32_t crc, std::string_view data);
// The CRC-32 of two pieces of data joined, from their own and the second's size (below 2 GiB;
// a larger one throws std::length_error).
std::uint32_t CombineCrc32(std::uint32_t first, std::uint32_t second, std::uint64_t second_size);
