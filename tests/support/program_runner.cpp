/*
 * Runs programs for the tests: each function fills in a ChildSettings and leaves the work to
 * ChildProcess, whose Wait yields the ProgramResult. The plain functions keep nothing between
 * calls. HeldProgram starts its child in the constructor and keeps it, so that a test can watch or
 * signal it before Release waits for it.
 */
#include "support/program_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/child_process.h"

namespace testing_support {

namespace {

ChildSettings InFolder(const std::string& working_dir) {
    ChildSettings settings;
    settings.working_dir = working_dir;
    return settings;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir, std::chrono::milliseconds time_limit) {
    return ChildProcess(program, arguments, InFolder(working_dir)).Wait(time_limit);
}

ProgramResult RunWithFileSizeLimit(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& working_dir, std::uint64_t bytes) {
    ChildSettings settings = InFolder(working_dir);
    settings.output_pipe = true;
    settings.file_size_limit = bytes;
    return ChildProcess(program, arguments, settings).Wait(kProgramTimeLimit);
}

ProgramResult RunWithTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& working_dir) {
    ChildSettings settings = InFolder(working_dir);
    settings.error_terminal = true;
    return ChildProcess(program, arguments, settings).Wait(kProgramTimeLimit);
}

// The copy keeps the file name, so /a/tool becomes "tool" in `dir`, and a second copy replaces the
// first. Another user needs both modes: the folder's to pass through it, the file's to read and
// run it.
std::string CopyForEveryone(const std::string& program, const TempDir& dir) {
    const std::string copy = dir / std::filesystem::path(program).filename().string();
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    if (::chmod(dir.Path().c_str(), 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot open " + copy + " to every user");
    }
    return copy;
}

// Without root the program runs as the current user, who is taken as unprivileged already. With
// root, `program` must lie where the other user can reach it, as CopyForEveryone arranges.
std::optional<ProgramResult> RunUnprivileged(const std::string& program,
                                             const std::vector<std::string>& arguments) {
    ChildSettings settings;
    settings.drop_rights = ::geteuid() == 0;
    ChildProcess child(program, arguments, settings);
    ProgramResult result = child.Wait(kProgramTimeLimit);
    // Asked after Wait; the result is then dropped, and nullopt lets the caller tell this from a
    // program that failed.
    if (child.CouldNotDropRights()) return std::nullopt;
    return result;
}

HeldProgram::HeldProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir) {
    // A terminal of the usual width, where a bar is drawn, with its output suspended.
    ChildSettings settings = InFolder(working_dir);
    settings.error_terminal = true;
    settings.columns = 80;
    settings.error_suspended = true;
    child_ = std::make_unique<ChildProcess>(program, arguments, settings);
}

// Defined here because unique_ptr can delete a ChildProcess only where its full type is known.
HeldProgram::~HeldProgram() = default;

bool HeldProgram::Running() {
    return child_->Running();
}

void HeldProgram::Signal(int signal) {
    child_->Signal(signal);
}

ProgramResult HeldProgram::Release(std::chrono::milliseconds time_limit) {
    return child_->Wait(time_limit);
}

}  // namespace testing_support
