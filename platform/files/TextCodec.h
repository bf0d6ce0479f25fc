#pragma once
// The code pages live in platform/core, so that the small programs that
// read a hand-off file need no more than the core layer.
#include "platform/core/TextCodec.h"
