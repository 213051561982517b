#pragma once

// The data-file container lives with the device-data readers.
#include "config_toolkit/zuv_arch/KvDataFile.h"
