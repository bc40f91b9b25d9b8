// s12conv's command line: its options and names, read with CLI11, and its help text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/console/converter_type.h"

struct CommandOptions {
    const ConverterType* type = nullptr;
    bool table = false;
    bool csv = false;
    bool utf8 = false;  // --encoding=UTF-8: the boxed table in UTF-8 instead of CP866

    // Whether the text written is UTF-8 (the CSV, a table with --encoding=UTF-8), not CP866.
    bool TextInUtf8() const { return csv || utf8; }
    bool xlsx = false;  // --xlsx: the CSV's rows and header as a workbook
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool each = false;               // --each: every source into its derived destination
    std::string target_directory;    // -t DIR: every source into DIR; empty when not given
    unsigned jobs = 0;               // -j N; 0: as many as there are processors
    std::vector<std::string> names;  // SOURCE [DEST], or the sources of a batch or an answer
    bool answer = false;             // the type's answer (--diff, --totals) over the sources
    std::string output = "-";        // -o DEST of an answer; "-": standard output

    // The CSV's rows: the CSV itself or the workbook made of them.
    bool CsvRows() const { return csv || xlsx; }
    // The extension of a derived destination: ".txt", ".csv" or ".xlsx".
    const char* OutputExtension() const { return xlsx ? ".xlsx" : csv ? ".csv" : ".txt"; }

    // Many sources: --each or -t DIR.
    bool Batch() const { return each || !target_directory.empty(); }
};

// Reads the arguments (the program's name not included). On a usage error returns false with
// the reason in `error`, in which no argument is shown unquoted.
bool ParseCommandLine(const std::vector<ConverterType>& types,
                      const std::vector<std::string>& arguments, CommandOptions& options,
                      std::string& error);

// The widest line of the help.
inline constexpr std::size_t kHelpWidth = 80;

std::string UsageText(const std::vector<ConverterType>& types);
