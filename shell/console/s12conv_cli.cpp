#include "shell/console/s12conv_cli.h"

#include "shell/console/answer_run.h"
#include "shell/console/batch_conversion.h"
#include "shell/console/command_options.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/single_conversion.h"
#include "shell/console/store_run.h"
#include "shell/files/stop_signals.h"

namespace s12conv {

int Main(const std::vector<ConverterType>& types, const std::vector<std::string>& arguments,
         std::ostream& out, std::ostream& err, bool err_is_terminal, bool out_is_terminal) {
    CommandOptions options;
    std::string error;
    if (!ParseCommandLine(types, arguments, options, error)) {
        return UsageError(err, error);
    }
    if (options.help) {
        out << UsageText(types);
        return kExitSuccess;
    }
    if (options.version) {
        out << "s12conv (Orvane) " << ORVANE_VERSION
            << "\nCopyright (c) 2026 the Orvane developers\n"
               "License MIT <https://opensource.org/licenses/MIT>.\n"
               "<https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n";
        return kExitSuccess;
    }
    StopRequest stop;
    const StopSignals signals(stop);
    if (options.Store()) return LoadIntoStore(options, stop, err, err_is_terminal);
    if (options.AnyAnswer()) return ComputeAnswer(options, stop, err);
    if (options.Batch()) return ConvertMany(options, stop, err, err_is_terminal);
    return ConvertOne(options, stop, err, {err_is_terminal, out_is_terminal});
}

}  // namespace s12conv
