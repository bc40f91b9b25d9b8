// The types of charging file that s12conv converts, one row each (apps/s12conv/file_types.cpp).
#pragma once

#include <vector>

#include "shell/console/file_type.h"

const std::vector<s12conv::FileType>& FileTypes();
