// The types of charging file that s12conv converts: 800 (call records) and 803 (meters).
#pragma once

#include <vector>

#include "shell/console/file_type.h"

const std::vector<s12conv::FileType>& FileTypes();
