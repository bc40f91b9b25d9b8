// s12gen: writes sample S12 charging files with realistic, repeatable content.
//   s12gen 800|803 OUTPUT [--blocks N] [--extra BYTES] [--seed S] [--numbers N] [--reading M]
// Type 800: 2048-byte blocks of 8 leading bytes and 34 call records of 60 bytes; the first
// record of the first block is a fixed example call, most records are calls in EBCDIC digits,
// some are filler records and a few hold random bytes.
// Type 803: 1600-byte blocks of 100 meter entries: 7 digits, 0xEA, 8 digits; some blank or
// random entries. --extra appends bytes after the last whole block, which converters ignore.
// --numbers N (800): the calls' A-numbers come from N numbers instead of 8 random digits each.
// --reading M (803): the reading of month M of the same subscribers, entry k subscriber k (see
// samples::MeterReadingBlock); two months' readings of the same --blocks are what --diff
// compares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/sample_blocks.h"

namespace {

int Usage() {
    std::fputs(
        "Usage: s12gen 800|803 OUTPUT [--blocks N] [--extra BYTES] [--seed S] [--numbers N] "
        "[--reading M]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string type = argv[1];
    if (type != "800" && type != "803") return Usage();
    unsigned long long blocks = 3, extra = 0, seed = 1, numbers = 0, reading = 0;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) return Usage();
        const std::string option = argv[i];
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[i + 1], &end, 10);
        if (*end != '\0') return Usage();
        if (option == "--blocks") {
            blocks = value;
        } else if (option == "--extra") {
            extra = value;
        } else if (option == "--seed") {
            seed = value;
        } else if (option == "--numbers" && type == "800" && value >= 1 && value <= 100000000) {
            numbers = value;
        } else if (option == "--reading" && type == "803" && value >= 1 && value <= 1000) {
            reading = value;
        } else {
            return Usage();
        }
    }
    const std::size_t block_size =
        type == "800" ? samples::kCallBlockSize : samples::kMeterBlockSize;
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    samples::Random random{seed};
    std::vector<std::uint8_t> block(block_size);
    for (unsigned long long b = 0; b < blocks; ++b) {
        if (type == "800") {
            if (numbers != 0) {
                samples::CallBlockOfNumbers(block.data(), b == 0, random, numbers);
            } else {
                samples::CallBlock(block.data(), b == 0, random);
            }
        } else if (reading != 0) {
            samples::MeterReadingBlock(block.data(), 100 * b, static_cast<unsigned>(reading),
                                       random);
        } else {
            samples::MeterBlock(block.data(), b == 0, random);
        }
        if (std::fwrite(block.data(), 1, block_size, file) != block_size) break;
    }
    for (unsigned long long i = 0; i < extra; ++i)
        std::fputc(static_cast<int>(random.Next()), file);
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
