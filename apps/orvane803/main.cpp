// orvane803: the window that converts meter files (type 803) into a column or table listing.
#include "apps/orvane803/orvane803_program.h"
#include "meters/meter_converter.h"
#include "shell/window/window_main.h"

int main(int argc, char** argv) {
    static const WindowProgram program = Orvane803Program();
    meters::MeterConverter converter;
    return RunWindowProgram(argc, argv, program, converter);
}
