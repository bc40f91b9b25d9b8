#include "shell/console/s12conv_cli.h"

#include "shell/console/batch_conversion.h"
#include "shell/console/command_options.h"
#include "shell/console/single_conversion.h"
#include "shell/files/stop_signals.h"

namespace s12conv {

int Main(const std::vector<ConverterType>& types, const std::vector<std::string>& arguments,
         std::ostream& out, std::ostream& err, bool err_is_terminal, bool out_is_terminal) {
    CommandOptions options;
    std::string error;
    if (!ParseCommandLine(types, arguments, options, error)) {
        err << "s12conv: " << error << "\nTry 's12conv --help' for more information.\n";
        return kExitUsage;
    }
    if (options.help) {
        out << UsageText(types);
        return kExitSuccess;
    }
    if (options.version) {
        out << "s12conv " << ORVANE_VERSION << '\n';
        return kExitSuccess;
    }
    StopRequest stop;
    const StopSignals signals(stop);
    if (options.Batch()) return ConvertMany(options, stop, err, err_is_terminal);
    return ConvertOne(options, stop, err, {err_is_terminal, out_is_terminal});
}

}  // namespace s12conv
