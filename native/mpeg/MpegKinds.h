// Handle kinds of SMPEG's structures that Java holds as records.
#pragma once

#include <smpeg.h>

#include "bridge/Lookup.h"

ZUVI_HANDLE_KIND(SMPEG_Info, KIND_MPEG_INFO);
