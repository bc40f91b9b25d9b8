// The entry point shared by the two Win32 window programs: common controls, main window, event
// loop and exit status.
#pragma once

#include "common/block_converter.h"
#include "shell/form/window_program.h"

// Runs the program until its main window is closed. Returns 0 when no run was made or the
// last run succeeded, 1 when the last run failed.
int RunWin32Program(int argc, char** argv, const WindowProgram& program, BlockConverter& converter);
