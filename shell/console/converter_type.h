// A type of charging file that s12conv converts, as the program supplies it: the console
// names no converter of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/block_converter.h"

// One converter made for one run.
struct ConverterForRun {
    std::unique_ptr<BlockConverter> converter;
    // The filler records it met so far (shown as fillers, or left out of a CSV); empty for a
    // type that has none.
    std::function<std::uint64_t()> filler_records;
};

struct ConverterType {
    std::string name;         // the type argument: "800"
    std::string description;  // for the help: "an S12 call-record file (type 800) into ..."
    bool has_table_layout;    // whether --table applies
    std::uint64_t records_per_block;
    const char* record_one;   // "call record"
    const char* record_many;  // "call records"
    bool has_filler_records;  // whether its records can be filler records
    // Makes a converter for one run: the table or listing, or with `csv` the CSV.
    std::function<ConverterForRun(bool csv)> make;
};
