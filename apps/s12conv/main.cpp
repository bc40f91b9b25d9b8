// s12conv: converts S12 charging files from the command line.
#include <exception>
#include <iostream>
#include <memory_resource>
#include <new>
#include <string>
#include <vector>

#include "apps/s12conv/file_types.h"
#include "shell/console/console_progress.h"
#include "shell/console/reporter.h"
#include "shell/console/s12conv_cli.h"
#include "shell/files/large_pages.h"
#include "shell/process/standard_descriptors.h"
#include "shell/process/utf8_process.h"

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    IgnoreBrokenPipes();
    IgnoreFileSizeLimitSignal();
    // The answers' large tables (TotalsTable) take their blocks from the default resource.
    std::pmr::set_default_resource(&LargePageMemory());
    int status = s12conv::kExitFailure;
    const s12conv::Reporter report(std::cout, std::cerr);
    // Each run reports its own failures under its file's name; what is left (no memory for the
    // arguments or the options) ends the program with a line, not with std::terminate.
    try {
        const std::vector<std::string> arguments = ProgramArguments(argc, argv);
        const Utf8Console console;
        status =
            s12conv::Main(FileTypes(), arguments, std::cout, std::cerr,
                          s12conv::StandardErrorIsTerminal(), s12conv::StandardOutputIsTerminal());
    } catch (const std::exception& error) {
        report.Error(error, "");  // "out of memory" for std::bad_alloc
    } catch (...) {
        report.Line("unknown error");
    }
    std::cout.flush();
    if (!std::cout) return report.Failure("standard output", "write error");
    return status;
}
