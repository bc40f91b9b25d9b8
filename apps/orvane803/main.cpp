// orvane803: the window that converts meter files (type 803) into a column or table listing.
#include "apps/orvane803/orvane803_program.h"
#include "meters/meter_converter.h"
#if defined(_WIN32)
#include "shell/win32/win32_program.h"
#else
#include "shell/window/window_main.h"
#endif

int main(int argc, char** argv) {
    static const WindowProgram program = Orvane803Program();
    meters::MeterConverter converter;
#if defined(_WIN32)
    return RunWin32Program(argc, argv, program, converter);
#else
    // The picture of the window and the About box: a Qt resource of this program.
    return RunWindowProgram(argc, argv, program, ":/orvane803.png", converter);
#endif
}
