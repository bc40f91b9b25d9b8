#include "shell/console/conversion_setup.h"

#include "common/utf8_converter.h"
#include "shell/run/file_names.h"

namespace s12conv {

int UsageError(std::ostream& err, const std::string& text) {
    err << "s12conv: " << text << "\nTry 's12conv --help' for more information.\n";
    return kExitUsage;
}

ConverterForRun MakeConverter(const CommandOptions& options) {
    ConverterForRun made = options.type->make(options.CsvRows());
    if (options.utf8) made.converter = std::make_unique<Utf8Converter>(std::move(made.converter));
    return made;
}

std::string WithOutputExtension(const std::string& name, const std::string& extension) {
    std::string output = WithTxtExtension(name);
    output.replace(output.size() - 4, 4, extension);
    return output;
}

std::string DerivedOutput(FileLayer& files, const std::string& source,
                          const std::string& extension) {
    return WithOutputExtension(files.FullPath(source), extension);
}

std::string InterruptedText(const std::string& dest, const RunCounts& counts) {
    std::string text = dest + " holds " + std::to_string(counts.blocks);
    std::uint64_t counted = counts.blocks;
    if (counts.total_blocks != BlockFile::kUnknownBlockCount) {
        counted = counts.total_blocks;
        text += " of " + std::to_string(counted);
    }
    return text + (counted == 1 ? " block" : " blocks");
}

}  // namespace s12conv
