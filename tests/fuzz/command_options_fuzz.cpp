// Any bytes as s12conv's arguments (separated by NUL bytes): reading the command line ends in
// either options that hold together or a usage error (exit status 2) whose message is printable
// UTF-8 on one line, every argument in it quoted as names are, whatever bytes it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/console/command_options.h"
#include "shell/run/quoted_name.h"

namespace {

using fuzz_support::Require;

// The two types differ in table layout, dates and the names their answers take, so one input can
// meet an option under a type that has it and another under a type that lacks it.
std::vector<s12conv::FileType> Types() {
    s12conv::FileType calls;
    calls.name = "800";
    calls.conversion.has_table_layout = false;
    calls.answer.option = "--totals";
    calls.answer.names = "SOURCE...";
    calls.choice.has_dates = true;
    s12conv::FileType meters;
    meters.name = "803";
    meters.conversion.has_table_layout = true;
    meters.answer.option = "--diff";
    meters.answer.names = "OLD NEW";
    meters.answer.sources = 2;
    return {calls, meters};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<s12conv::FileType> types = Types();
    std::vector<std::string> arguments;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // At most 16 arguments are taken and the bytes after them are ignored. The bytes "a", NUL,
    // NUL, "b" give "a", "" and "b"; empty input still gives one empty argument.
    for (std::size_t end; arguments.size() < 16;) {
        end = bytes.find('\0');
        arguments.emplace_back(bytes.substr(0, end));
        // The last piece has no NUL after it. Without this break, end + 1 would wrap to 0, nothing
        // would be removed, and the same piece would be added until there were 16.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    s12conv::CommandOptions options;
    std::string error;
    const bool read = s12conv::ParseCommandLine(types, arguments, options, error);
    const int status = read ? 0 : 2;
    if (status == 2) {
        Require(!error.empty(), "a usage error without a message");
        // Quoting must leave the finished message unchanged, so an argument copied in raw fails
        // here as soon as it holds a byte that QuotedName would alter.
        Require(QuotedName(error) == error, "a byte of a usage error that is no printable UTF-8");
        return 0;
    }
    if (options.help || options.version) return 0;
    Require(options.type != nullptr, "options without a type");
    // One of the names counted is not a source, hence at least 2.
    Require(options.names.size() >= 2, "options without a source");
    // This must precede the checks below, which dereference the form.
    Require(options.form != nullptr, "options without a form");
    Require(!options.table || options.form->shape == OutputShape::kBoxedTable,
            "the table layout of a form that is no boxed table");
    Require(options.form->conversions || options.AnyAnswer(), "a conversion in a form of answers");
    Require(!(options.each && !options.target_directory.empty()), "--each and -t together");
    if (options.answer) {
        Require(!options.Batch() && !options.output.empty(), "an answer of a batch");
    } else {
        Require(options.Batch() || options.names.size() <= 3, "too many names for one run");
    }
    return 0;
}
