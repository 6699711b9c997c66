// Time as the application measures it.
#pragma once

#include <functional>

namespace vx {

// Seconds since 1 January 2001, 00:00 UTC, with sub-second precision.
double timeIntervalSinceReferenceDate();

// Replaces the clock for tests (an empty function restores the real one).
void setClockForTesting(std::function<double()> clock);

}  // namespace vx
