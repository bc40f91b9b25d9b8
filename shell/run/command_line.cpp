/*
 * Takes the source and destination names from one or two arguments; any other count leaves both
 * fields as constructed.
 */
#include "shell/run/command_line.h"

#include "shell/run/file_names.h"

FileNameFields ReadCommandLine(const std::vector<std::string>& arguments,
                               const std::string& program_file, const std::string& default_name,
                               FileLayer& files) {
    FileNameFields fields;
    if (arguments.size() == 1) {
        fields.source = arguments[0];
        fields.dest = DefaultDestination(program_file, default_name);
    } else if (arguments.size() == 2) {
        fields.source = arguments[0];
        fields.dest = arguments[1];
        // A bare "out.txt" has an empty folder part, which never denotes a directory, so it too
        // gives way to the derived name.
        if (!files.DirectoryExists(FolderPart(fields.dest))) {
            fields.dest = DerivedDestination(files, fields.source);
        }
    }
    return fields;
}
