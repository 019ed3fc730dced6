// The engine clock (seconds) and the engine's sleep. Both can be replaced, so that tests
// drive time themselves instead of waiting for it; null restores the platform's.
#pragma once

namespace wum {

using ClockFunction = double (*)();
using SleepFunction = void (*)(unsigned ms);

double GetEngineTime();
void SleepMilliseconds(unsigned ms);

void SetEngineClock(ClockFunction clock);
void SetSleepFunction(SleepFunction sleep);

}  // namespace wum
