// SHA-256 of a file's bytes, as the store keeps it to know a content it holds already. Where
// the processor has the SHA extensions, the blocks go through them; elsewhere through the
// portable rounds, which give the same digest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();

    void Update(const std::uint8_t* bytes, std::size_t size);
    // The digest of everything given so far; the hash takes nothing more afterwards.
    std::array<std::uint8_t, 32> Digest();
    // The digest as 64 lower-case hexadecimal digits.
    std::string HexDigest();

    // Whether this processor's SHA extensions are used (for the tests of both paths).
    static bool Accelerated();
    // The blocks through the portable rounds alone, from now on, for this hash.
    void UsePortableRounds() { accelerated_ = false; }

private:
    void Blocks(const std::uint8_t* blocks, std::size_t count);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};  // the start of a block not yet whole
    std::size_t pending_size_ = 0;
    std::uint64_t total_ = 0;  // bytes given
    bool accelerated_;
};
