// How a window program fills its two file-name fields from its command line.
#pragma once

#include <string>
#include <vector>

#include "shell/run/file_layer.h"

struct FileNameFields {
    std::string source;
    std::string dest;
};

// `arguments` excludes the program's own name; `program_file` is the full name of the
// program's executable; `default_name` ("800.TXT") is what one argument sends the output to,
// beside the program, when the user may make files in the program's folder; otherwise (an
// installed program) the output goes to the destination derived from the source. Of two
// arguments, a destination whose folder does not exist is replaced by the destination derived
// from the source, unless it names a device (FileLayer::TargetOf).
FileNameFields ReadCommandLine(const std::vector<std::string>& arguments,
                               const std::string& program_file, const std::string& default_name,
                               FileLayer& files);
