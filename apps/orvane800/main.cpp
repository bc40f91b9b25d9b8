// orvane800: the window that converts call-record files (type 800) into boxed text tables.
#include "apps/orvane800/orvane800_program.h"
#include "calls/call_converter.h"
#if defined(_WIN32)
#include "shell/win32/win32_program.h"
#else
#include "shell/window/window_main.h"
#endif

int main(int argc, char** argv) {
    static const WindowProgram program = Orvane800Program();
    calls::CallConverter converter;
#if defined(_WIN32)
    return RunWin32Program(argc, argv, program, converter);
#else
    // The picture of the window and the About box: a Qt resource of this program.
    return RunWindowProgram(argc, argv, program, ":/orvane800.png", converter);
#endif
}
