#include "shell/form/command_line.h"

#include "shell/run/file_names.h"

FileNameFields ReadCommandLine(const std::vector<std::string>& arguments,
                               const std::string& program_file, const std::string& default_name,
                               FileLayer& files) {
    FileNameFields fields;
    if (arguments.size() == 1) {
        fields.source = arguments[0];
        // An installed program's folder, which its users may not write, would fail every run.
        fields.dest = files.MayMakeFilesIn(DirectoryOf(program_file))
                          ? DefaultDestination(program_file, default_name)
                          : DerivedDestination(files, fields.source);
    } else if (arguments.size() == 2) {
        fields.source = arguments[0];
        fields.dest = arguments[1];
        // A device stays whatever folder it seems to be in: the run refuses it, or discards
        // the output into the null device.
        if (!files.DirectoryExists(FolderPart(fields.dest))) {
            const NameTarget target = files.TargetOf(fields.dest);
            if (target.not_a_destination.empty() && !target.null_device) {
                fields.dest = DerivedDestination(files, fields.source);
            }
        }
    }
    return fields;
}
