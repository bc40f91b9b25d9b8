// Names that Windows opens as a device or as a data stream of a file rather than as a file:
// rules on the text alone, so that they hold on every host and nothing has to be opened (an
// open of COM1 may act on hardware) to learn them.
#pragma once

#include <string>
#include <string_view>

// The device that Windows opens for `name`, in capitals ("NUL", "COM1", "CONOUT$"); empty when
// it opens a file. A reserved name as the last part of a path, in any folder, in any case, with
// any extension, with dots and spaces after it: CON, PRN, AUX, NUL,
// COM1-COM9 and LPT1-LPT9 (also with the digits ¹ ² ³), CONIN$, CONOUT$. And any name of one
// part in the device namespace ("\\.\COM10", "\\?\PhysicalDrive0"); a longer one such as
// "\\.\pipe\x" or "\\?\C:\x\nul" is no device by its name.
std::string WindowsDeviceName(std::string_view name);

// True when the last part of `name` holds a colon after any drive ("a.txt:notes",
// "a.txt::$DATA", "C:a.txt:x"): Windows opens a data stream of the file "a.txt".
bool NamesWindowsDataStream(std::string_view name);
