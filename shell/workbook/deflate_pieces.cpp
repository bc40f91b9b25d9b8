/*
 * Compresses pieces of data into raw deflate output and works out the CRC-32 of the whole from
 * theirs. A PieceDeflater keeps one zlib state for its life and resets it for each piece, so it
 * serves one thread at a time. Pieces may be made in any order but must be joined in their own,
 * the one marked last at the end.
 */
#include "shell/workbook/deflate_pieces.h"

#include <zlib.h>

#include <new>
#include <stdexcept>

struct PieceDeflater::Stream {
    // Zeroed, so that zlib finds null allocator pointers and uses its own allocator.
    z_stream z{};
};

PieceDeflater::PieceDeflater(int level) : stream_(new Stream) {
    // A raw stream (negative window bits): no zlib header, as a zip member holds it.
    if (deflateInit2(&stream_->z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        // The destructor does not run when the constructor throws, so the stream is freed here.
        delete stream_;
        throw std::bad_alloc();
    }
}

PieceDeflater::~PieceDeflater() {
    deflateEnd(&stream_->z);
    delete stream_;
}

void PieceDeflater::Compress(std::string_view data, bool last, std::string& out) {
    z_stream& z = stream_->z;
    // Forgets the previous piece's window, which this piece must not refer to, but keeps the
    // memory.
    if (deflateReset(&z) != Z_OK) throw std::logic_error("deflateReset failed");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    std::size_t left = data.size();
    // zlib counts in 32 bits: a long piece goes in parts.
    constexpr std::size_t kMostIn = 1u << 30;
    for (;;) {
        const std::size_t in = left < kMostIn ? left : kMostIn;
        left -= in;
        z.avail_in = static_cast<uInt>(in);
        // Only the final part flushes: 2.5 GiB goes in as 1, 1 and 0.5 GiB, the first two with
        // Z_NO_FLUSH.
        const int step = left > 0 ? Z_NO_FLUSH : flush;
        for (;;) {
            const std::size_t room = deflateBound(&z, z.avail_in) + 64;
            const std::size_t at = out.size();
            out.resize(at + room);
            // Set anew in each pass, since resize may have moved the string's buffer.
            z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
            z.avail_out = static_cast<uInt>(room);
            const int result = deflate(&z, step);
            out.resize(at + room - z.avail_out);
            if (result == Z_STREAM_ERROR) throw std::logic_error("deflate failed");
            // A full output buffer may mean that more is pending, so a flush is complete only with
            // room left over.
            if (step == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0) {
                break;
            }
        }
        if (left == 0) return;
    }
}

std::uint32_t Crc32(std::uint32_t crc, std::string_view data) {
    uLong value = crc;
    while (!data.empty()) {
        const std::size_t part = data.size() < (1u << 30) ? data.size() : (1u << 30);
        value = crc32(value, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(part));
        data.remove_prefix(part);
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t CombineCrc32(std::uint32_t first, std::uint32_t second, std::uint64_t second_size) {
    // zlib's offset type is 32 bits wide on Windows.
    if (second_size > 0x7FFFFFFF) throw std::length_error("a piece of 2 GiB or more");
    return static_cast<std::uint32_t>(
        crc32_combine(first, second, static_cast<z_off_t>(second_size)));
}
