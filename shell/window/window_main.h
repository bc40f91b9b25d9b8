// The entry point shared by the two window programs: application title, main window, About
// box, event loop and exit status.
#pragma once

#include "common/block_converter.h"
#include "shell/form/window_program.h"

// Runs the program until its main window is closed. Every argument is the program's: Qt's
// own command-line options are not read. `picture` is the Qt resource of the program's 80 x 80
// picture (":/orvane800.png"), the window's icon and the About box's picture. Returns 0 when no
// run was made or the last run succeeded, 1 when the last run failed.
int RunWindowProgram(int argc, char** argv, const WindowProgram& program, const char* picture,
                     BlockConverter& converter);
