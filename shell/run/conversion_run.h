// The conversion run behind the start button: checks the two names, opens both files, drives
// the converter block by block with the gauge, and reports the outcome through the host.
#pragma once

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"
#include "shell/run/run_outcome.h"

// Runs one conversion from the host's current state. A source that cannot be opened, and an
// error other than IoError while the destination is created, escape to the caller.
RunOutcome Button1Click(RunHost& host, BlockConverter& converter, FileLayer& files);
