// Sources and destinations that are one file under different names: what a run or a batch
// refuses before any file is opened for writing.
#pragma once

#include <string>
#include <vector>

#include "shell/run/file_layer.h"

// One source to be converted into one destination.
struct PlannedConversion {
    std::string source;
    std::string dest;
};

// Why converting each source into its destination could destroy a file: a destination that is
// one of the sources (its own included), or two destinations that are one file. Names are
// compared as the system opens them (FileLayer::TargetOf: existing files by identity, links
// followed; names of no file yet by their folder and own name). Empty when nothing clashes.
// "-", a standard stream, is never compared, nor the null device as a destination.
std::string WhyConversionsClash(FileLayer& files, const std::vector<PlannedConversion>& planned);
