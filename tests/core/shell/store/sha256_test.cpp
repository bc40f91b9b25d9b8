// SHA-256: the standard's examples, and the processor's SHA extensions against the portable
// rounds for every length up to several blocks and every way of handing the bytes over.
#include "shell/store/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A piece of 0 hands over the whole message in one Update; any other value hands over at most that
// many bytes at a time. The rounds are chosen before the first byte goes in.
std::string HexOf(const std::string& bytes, bool portable = false, std::size_t piece = 0) {
    Sha256 hash;
    if (portable) hash.UsePortableRounds();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (piece == 0) {
        hash.Update(data, bytes.size());
    } else {
        // The last piece may be shorter: 10 bytes in 7s go in as 7 and 3. An empty message makes
        // no Update call here, so the digest is taken of a hash that was given nothing.
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            hash.Update(data + at, std::min(piece, bytes.size() - at));
        }
    }
    return hash.HexDigest();
}

TEST(Sha256, TheStandardsExamples) {
    // The third message has 56 bytes: with the padding byte and the 8-byte length it needs 65, so
    // the padding spills into a second 64-byte block.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexOf(c.message), c.digest) << c.message.size() << " bytes";
        EXPECT_EQ(HexOf(c.message, true), c.digest) << c.message.size() << " bytes, portable";
        // 7 does not divide 64, so pieces straddle the block boundaries: the tenth covers bytes 63
        // to 69.
        EXPECT_EQ(HexOf(c.message, false, 7), c.digest) << c.message.size() << " bytes in 7s";
    }
}

TEST(Sha256, BothRoundsAgreeForEveryLengthAndEveryPiece) {
    // Without the extensions there is no second set of rounds to compare.
    if (!Sha256::Accelerated()) GTEST_SKIP() << "no SHA extensions on this processor";
    // The fixed seed gives the same bytes on each run, so a failing length can be repeated.
    std::mt19937 random(5);
    std::string bytes(600, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    // Lengths 0 to 600 reach past nine whole blocks and meet every remainder of 64 several times.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string message = bytes.substr(0, length);
        const std::string portable = HexOf(message, true);
        EXPECT_EQ(HexOf(message), portable) << length;
        // 63 and 65 shift the boundary by a byte with each call, 64 keeps to it, and 200 brings
        // three whole blocks and 8 bytes left over in its first call.
        for (const std::size_t piece : {1, 63, 64, 65, 200}) {
            EXPECT_EQ(HexOf(message, false, piece), portable) << length << " in " << piece;
        }
    }
}

}  // namespace
