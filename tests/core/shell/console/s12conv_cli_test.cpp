// s12conv's runs that fail by an error that is no file's: out of memory, any other std error,
// something that is no std::exception at all, thrown while the converter is made or while it
// converts. Each is reported under the name of its file, a single run ends with 1, and a batch
// goes on with its other files.
#include "shell/console/s12conv_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/converter_cases.h"
#include "support/test_support.h"
#include "support/throwing_converter.h"

namespace {

using s12conv::ConverterForRun;
using s12conv::FileType;
using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::MakeConverter;
using testing_support::ReadFile;
using testing_support::SampleSource;
using testing_support::TempDir;
using testing_support::ThrowingConverter;
using testing_support::WriteFile;
using Throws = ThrowingConverter::Throws;

struct Fault {
    const char* what;
    bool in_make;  // thrown while the converter is made, else at its first block
    Throws throws;
    const char* reason;  // as the detail line gives it
};

const Fault kFaults[] = {
    {"no memory to convert", false, Throws::kBadAlloc, "out of memory"},
    {"no memory to make the converter", true, Throws::kBadAlloc, "out of memory"},
    {"no std error while converting", false, Throws::kNonStandard, "unknown error"},
    {"no std error while making", true, Throws::kNonStandard, "unknown error"},
    {"a std error while converting", false, Throws::kRuntimeError, "converter broke"},
};

// A type whose first converter made fails as `fault` says; every later one converts.
std::vector<FileType> FaultyType(const Fault& fault) {
    auto made = std::make_shared<int>(0);
    FileType type;
    type.name = "800";
    type.description = "test";
    type.conversion.has_table_layout = false;
    type.conversion.records_per_block = 32;
    type.conversion.record_one = "call record";
    type.conversion.record_many = "call records";
    type.conversion.has_filler_records = false;
    type.conversion.make = [fault, made](OutputShape) -> ConverterForRun {
        if (++*made > 1) return {MakeConverter(ConverterKind::kCalls), {}};
        if (fault.in_make) {
            if (fault.throws == Throws::kBadAlloc) throw std::bad_alloc();
            if (fault.throws == Throws::kNonStandard) throw 42;
            throw std::runtime_error("converter broke");
        }
        // Call 1 writes the opening lines, call 2 converts the first block.
        return {std::make_unique<ThrowingConverter>(MakeConverter(ConverterKind::kCalls), 2,
                                                    fault.throws),
                {}};
    };
    return {type};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ConsoleFailures, ASingleRunNamesItsFileAndEndsWithOne) {
    TempDir dir;
    const std::string source = SampleSource(ConverterKind::kCalls, 3);
    WriteFile(dir / "a.s12", source);
    for (const Fault& fault : kFaults) {
        std::ostringstream out, err;
        const int status =
            s12conv::Main(FaultyType(fault), {"800", dir / "a.s12", dir / "a.txt"}, out, err);
        EXPECT_EQ(status, 1) << fault.what;
        EXPECT_TRUE(Contains(err.str(), "s12conv: " + (dir / "a.s12") + ": " + fault.reason + "\n"))
            << fault.what << ": " << err.str();
        EXPECT_FALSE(Contains(err.str(), "std::")) << fault.what << ": " << err.str();
    }
}

TEST(ConsoleFailures, ABatchNamesTheFailedFileAndGoesOn) {
    TempDir dir;
    const std::string a = SampleSource(ConverterKind::kCalls, 3, 7, 1);
    const std::string b = SampleSource(ConverterKind::kCalls, 2, 7, 2);
    WriteFile(dir / "a.s12", a);
    WriteFile(dir / "b.s12", b);
    std::filesystem::create_directory(dir / "out");
    for (const Fault& fault : kFaults) {
        std::filesystem::remove(dir / "out/b.txt");
        std::ostringstream out, err;
        // One worker: a.s12 first, with the faulty converter.
        const int status = s12conv::Main(
            FaultyType(fault), {"800", "-j", "1", "-t", dir / "out", dir / "a.s12", dir / "b.s12"},
            out, err);
        EXPECT_EQ(status, 1) << fault.what;
        EXPECT_TRUE(Contains(err.str(), "s12conv: " + (dir / "a.s12") + ": " + fault.reason + "\n"))
            << fault.what << ": " << err.str();
        EXPECT_TRUE(Contains(err.str(), "s12conv: 1 file converted, 1 failed;"))
            << fault.what << ": " << err.str();
        EXPECT_EQ(ReadFile(dir / "out/b.txt"), CorrectOutput(ConverterKind::kCalls, b))
            << fault.what;
    }
}

// The version: the program, the copyright and the licence, its address once; on standard output
// with nothing on standard error.
TEST(ConsoleVersion, NamesTheLicenceOnce) {
    std::ostringstream out, err;
    EXPECT_EQ(s12conv::Main({}, {"--version"}, out, err), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("s12conv (Orvane) ", 0), 0u) << text;
    const std::string rest = text.substr(text.find('\n') + 1);
    EXPECT_EQ(rest,
              "Copyright (c) 2026 the Orvane developers\n"
              "License MIT <https://opensource.org/licenses/MIT>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
