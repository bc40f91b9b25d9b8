// The resources of the Win32 window programs, shared by their resource scripts and the code.
#pragma once

#define ORVANE_ICON 1     // the program's icon, made from its picture
#define ORVANE_PICTURE 2  // the 80 x 80 picture of 256 colours, a bitmap
