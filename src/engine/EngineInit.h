// Engine init and exit steps. Subsystems register a step at load time; the first
// engine initialisation (the first device's construction) runs every step with true
// in registration order, and the exit that ends the last initialisation runs them with
// false in reverse order.
#pragma once

namespace strova {

typedef void (*InitStep)(bool starting);

// Appends a step; returns the number of registered steps.
int registerInitStep(InitStep step);
// True when this call ran the steps (the count was 0).
bool init();
// True when this call brought the count to zero and ran the steps.
bool exit();

namespace detail {
// For tests: forgets every initialisation without running any step.
void resetInitCount();
// For tests: the registered steps in registration order.
int getInitStepCount();
InitStep getInitStep(int index);
}  // namespace detail

}  // namespace strova
