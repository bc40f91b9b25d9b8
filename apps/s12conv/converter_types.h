// The types of charging file that s12conv converts: 800 (call records) and 803 (meters).
#pragma once

#include <vector>

#include "shell/console/command_options.h"

const std::vector<s12conv::ConverterType>& ConverterTypes();
