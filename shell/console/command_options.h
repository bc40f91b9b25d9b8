// s12conv's command line: its options and names, read with CLI11 against the types of charging
// file that the program hands in and the table of output forms, and its help text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/record_choice.h"
#include "shell/console/file_type.h"
#include "shell/console/output_forms.h"

namespace s12conv {

struct CommandOptions {
    const std::vector<FileType>* types = nullptr;  // the table the options were read with
    const FileType* type = nullptr;
    // The table, or none when the options were not read from one.
    const std::vector<FileType>& Types() const {
        static const std::vector<FileType> none;
        return types != nullptr ? *types : none;
    }
    // The output's form (--csv, --xlsx, --html, --encoding=NAME; the boxed table in CP866 when
    // none is given), a row of OutputForms().
    const OutputForm* form = &DefaultForm();
    // --encoding given: the table's bytes as asked, on a terminal too (else a terminal gets
    // the table in its own encoding).
    bool encoding_given = false;
    bool table = false;  // --table: the table layout of a boxed table
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool each = false;               // --each: every source into its derived destination
    std::string target_directory;    // -t DIR: every source into DIR; empty when not given
    unsigned jobs = 0;               // -j N; 0: as many as there are processors
    std::vector<std::string> names;  // SOURCE [DEST], or the sources of a batch or an answer
    bool answer = false;             // the type's answer (--diff, --totals) over the sources
    std::string output = "-";        // -o DEST of an answer; "-": standard output
    // --any-type: an answer counts, and the store loads, a source that looks like the other
    // type, or like no charging file, all the same.
    bool any_type = false;
    // --wrapped-ok: an answer of two sources in an order (--diff) is written even when they
    // seem to have been given the wrong way round (most counters went down).
    bool wrapped_ok = false;

    // --db DB: every source loaded into the charging store DB instead of converted.
    std::string db;
    bool Store() const { return !db.empty(); }
    // -u, --update: with --each or -t, a source whose destination exists and is not older than
    // it is skipped.
    bool update = false;

    // Many sources: --each or -t DIR.
    bool Batch() const { return each || !target_directory.empty(); }

    // The reports and the records chosen.
    bool statement = false;  // --statement NUMBER SOURCE...: names[1] is the number
    RecordChoice choice;     // --number (any number of them) and --dates
    // Whether the answer's output is an answer over whole sources: --diff, --totals or
    // --statement.
    bool AnyAnswer() const { return answer || statement; }
    // The sources of an answer among the names.
    std::vector<std::string> AnswerSources() const {
        return {names.begin() + (statement ? 2 : 1), names.end()};
    }
};

// Reads the arguments (the program's name not included). On a usage error returns false with
// the reason in `error`, in which no argument is shown unquoted.
bool ParseCommandLine(const std::vector<FileType>& types, const std::vector<std::string>& arguments,
                      CommandOptions& options, std::string& error);

}  // namespace s12conv
