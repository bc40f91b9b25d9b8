// s12conv: converts S12 charging files from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "apps/s12conv/converter_types.h"
#include "shell/console/console_progress.h"
#include "shell/console/s12conv_cli.h"
#include "shell/files/standard_descriptors.h"
#include "shell/files/utf8_process.h"

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    const Utf8Console console;
    const int status = s12conv::Main(ConverterTypes(), arguments, std::cout, std::cerr,
                                     StandardErrorIsTerminal(), StandardOutputIsTerminal());
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "s12conv: standard output: write error\n";
        return s12conv::kExitFailure;
    }
    return status;
}
