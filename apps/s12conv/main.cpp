// s12conv: converts S12 charging files from the command line.
#include <exception>
#include <iostream>
#include <memory_resource>
#include <new>
#include <string>
#include <vector>

#include "apps/s12conv/file_types.h"
#include "shell/console/console_progress.h"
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
    // Each run reports its own failures under its file's name; what is left (no memory for the
    // arguments or the options) ends the program with a line, not with std::terminate.
    try {
        const std::vector<std::string> arguments = ProgramArguments(argc, argv);
        const Utf8Console console;
        status =
            s12conv::Main(FileTypes(), arguments, std::cout, std::cerr,
                          s12conv::StandardErrorIsTerminal(), s12conv::StandardOutputIsTerminal());
    } catch (const std::bad_alloc&) {
        std::cerr << "s12conv: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "s12conv: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "s12conv: unknown error\n";
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "s12conv: standard output: write error\n";
        return s12conv::kExitFailure;
    }
    return status;
}
