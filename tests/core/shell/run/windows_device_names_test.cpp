// The names that Windows opens as devices or data streams, known by their text on every host.
#include "shell/run/windows_device_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsDeviceNames, ReservedNamesInAnyFolderCaseAndExtension) {
    struct Case {
        const char* name;
        const char* device;
    };
    const Case cases[] = {
        {"NUL", "NUL"},
        {"nul", "NUL"},
        {"C:\\x\\nul.txt", "NUL"},
        {"C:nul", "NUL"},
        {"d/Nul.tar.gz", "NUL"},
        {"CON", "CON"},
        {"prn.txt", "PRN"},
        {"C:\\folder\\aux.txt", "AUX"},
        {"com1", "COM1"},
        {"C:\\x\\com1.txt", "COM1"},
        {"COM9.", "COM9"},
        {"com5 ", "COM5"},
        {"lpt1 .txt", "LPT1"},
        {"LPT9...  ", "LPT9"},
        {"com\xC2\xB9.txt", "COM\xC2\xB9"},
        {"lpt\xC2\xB3", "LPT\xC2\xB3"},
        {"conin$", "CONIN$"},
        {"C:\\x\\CONOUT$.log", "CONOUT$"},
        {"aux:stream", "AUX"},
        {"\\\\.\\NUL", "NUL"},
        {"\\\\.\\com1", "COM1"},
        {"\\\\.\\COM10", "COM10"},
        {"\\\\?\\PhysicalDrive0", "PHYSICALDRIVE0"},
        {"\\\\.\\C:", "C:"},
        {"//./com2", "COM2"},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowsDeviceName(c.name), c.device) << c.name;
}

TEST(WindowsDeviceNames, FilesThatOnlyLookLikeDevices) {
    const char* const names[] = {
        "",
        "nulx",
        "xnul",
        "nul_1.txt",
        "com0",
        "com10",
        "lpt",
        "console",
        "C:\\nul\\a.txt",       // a folder of that name is not the device
        "\\\\?\\C:\\x\\nul",    // taken as it is: a file named nul
        "\\\\.\\pipe\\orvane",  // a pipe, opened as one
        "\\\\server\\share\\nul",
        "com\xC2\xB4",  // not a superscript digit
    };
    for (const char* name : names) EXPECT_EQ(WindowsDeviceName(name), "") << name;
}

TEST(WindowsDeviceNames, DataStreams) {
    const char* const streams[] = {"a.txt:stream", "a.txt::$DATA", "C:\\x\\a.txt:s", "C:a.txt:s",
                                   "\\\\?\\C:\\x\\a.txt:s"};
    for (const char* name : streams) EXPECT_TRUE(NamesWindowsDataStream(name)) << name;
    const char* const files[] = {"a.txt", "C:a.txt", "C:\\x\\a.txt", "\\\\?\\C:\\x\\a.txt", "C:"};
    for (const char* name : files) EXPECT_FALSE(NamesWindowsDataStream(name)) << name;
}

}  // namespace
