// A type of charging file that s12conv converts, as the program supplies it: the console
// names no converter of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/block_converter.h"

// One converter made for one run, with what its summary line counts.
struct ConverterForRun {
    std::unique_ptr<BlockConverter> converter;
    // What the converter made of `blocks` blocks, for the summary line ("34 call records
    // (0 filler records)"); read after the run.
    std::function<std::string(std::uint64_t blocks)> counts;
};

struct ConverterType {
    std::string name;         // the type argument: "800"
    std::string description;  // for the help: "an S12 call-record file (type 800) into ..."
    bool has_table_layout;    // whether --table applies
    std::function<ConverterForRun()> make;
};

// "1 block", "2 blocks".
std::string CountText(std::uint64_t n, const char* one, const char* many);
