/*
 * Keeps a count of living guards, which the query compares with zero.
 */
#include "PreluareInCurs.h"

namespace {
int adancime = 0;
}

bool PreluareInDesfasurare() { return adancime > 0; }

PreluareInCurs::PreluareInCurs() { ++adancime; }

PreluareInCurs::~PreluareInCurs() { --adancime; }
