// The rules that the destination of every output is held to (a conversion's, a batch's, an
// answer's, a workbook's), checked before anything is written: once over all the outputs of a
// command (names that clash, standard streams the program was started without), and for each
// destination, what it is and what its name is. The file layer then refuses, as it makes the
// destination, what only an open finds (FileLayer::CreateDestination).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/run/file_layer.h"

// One output to be made: the sources it is made of and its destination, as they are named
// ("-": a standard stream).
struct PlannedOutput {
    std::vector<std::string> sources;
    std::string dest;
};

// Why a command's outputs cannot be made.
struct Refusal {
    // The names given clash: a usage error. Otherwise a name stands for nothing (a standard
    // stream the program was started without): a failure.
    bool usage = false;
    std::string text;  // "a.s12 would be converted into ..., which is that source itself"
};

// Why the outputs cannot be made as named, before any of them is begun, in this order: "-" for a
// standard stream that the program was started without ("standard input is closed"); a
// destination that is a source of any output (its own included; "-" by the file of its stream);
// two destinations that are one file; one file given twice as a source of one output. Names are
// compared as the system opens them (FileLayer::TargetOf: existing files by identity, links
// followed; names of no file yet by their folder and own name). The null device as a
// destination is compared with nothing.
std::optional<Refusal> WhyOutputsRefused(FileLayer& files,
                                         const std::vector<PlannedOutput>& outputs);

// Why `dest`, which `target` is (FileLayer::TargetOf), is no destination for what it is: a device
// other than the null device. An IoError of the operation "create".
std::optional<IoError> WhyNotADestination(const std::string& dest, const NameTarget& target);

// Why `dest` is refused for its name: the extension of a charging file (".s12"), a link that
// leads to such a file, or, where `refuse_control_characters` (a window), a control character.
// An IoError of the operation "create".
std::optional<IoError> WhyNameRefused(const std::string& dest, const NameTarget& target,
                                      bool refuse_control_characters);
