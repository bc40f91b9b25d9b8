// What s12conv says, and where: every line of its messages on standard error after the program's
// name ("s12conv: "; a batch's job after the source's name too), the help and the version on
// standard output; names in it quoted where they hold anything a terminal could take for a
// command (QuotedName), "standard input" and "standard output" for "-". The one place that puts
// the program's name before a line.
#pragma once

#include <exception>
#include <ostream>
#include <string>

#include "shell/run/io_error.h"

namespace s12conv {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // any failed run
inline constexpr int kExitUsage = 2;

// "s12conv: ", which begins every line of the program's messages and of its progress bar.
const std::string& LinePrefix();

class Reporter {
public:
    // Messages to `err`, the help and the version to `out`.
    Reporter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    explicit Reporter(std::ostream& err) : Reporter(err, err) {}

    // The same program's messages to `err`, each after `label` (a batch's source) too.
    Reporter Labelled(std::ostream& err, std::string label) const;

    // "s12conv: " or, labelled, "s12conv: LABEL: ".
    std::string Prefix() const;
    // "s12conv: TEXT" and its line end.
    void Line(const std::string& text) const;
    // "s12conv: NAME: REASON" (`name` as messages show it); returns kExitFailure.
    int Failure(const std::string& name, const std::string& reason) const;
    // What escaped a run: an IoError as "s12conv: FILE: OPERATION: REASON" (the file's name
    // quoted, a standard stream by its name), any other error as "s12conv: LABEL: WHAT" (none
    // when `label` is empty), "out of memory" for std::bad_alloc.
    void Error(const std::exception& error, const std::string& label) const;
    // "s12conv: TEXT" and the hint to the help; returns kExitUsage.
    int UsageError(const std::string& text) const;
    // The help or the version, as they are.
    void Out(const std::string& text) const { out_ << text; }
    // Where the lines go, for a progress bar drawn between them.
    std::ostream& Err() const { return err_; }

private:
    std::ostream& out_;
    std::ostream& err_;
    std::string label_;
};

// The name of a source as messages show it: quoted where it must be, "standard input" for "-".
std::string SourceLabel(const std::string& source);
// The destination as messages name it: "standard output" for "-", else quoted as needed.
std::string DestLabel(const std::string& dest);
// "operation: reason" of an IoError, or the reason alone for the check of a name.
std::string OperationAndReason(const IoError& error);

}  // namespace s12conv
