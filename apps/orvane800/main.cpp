// orvane800: the window that converts call-record files (type 800) into boxed text tables.
#include "apps/orvane800/orvane800_program.h"
#include "calls/call_converter.h"
#include "shell/window/window_main.h"

int main(int argc, char** argv) {
    static const WindowProgram program = Orvane800Program();
    calls::CallConverter converter;
    return RunWindowProgram(argc, argv, program, converter);
}
