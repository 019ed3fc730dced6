/*
 * Weighs normal against tangential speed to choose how much tangential speed a bounce keeps.
 */
#include "ps/GetFrictionCoefficient.h"

#include <cmath>

namespace strova {
namespace ps {

float GetFrictionCoefficient(float friction, float normalSpeed, float tangentialSpeed, float timeLeft) {
  if (friction == 0) return 1;
  // Full friction leaves here, before log(0).
  if (friction == 1) return 0;
  const float kept = 1 - friction;
  if (0.07f * tangentialSpeed <= normalSpeed) return kept;
  const float sliding = std::exp(timeLeft * std::log(kept));
  if (0.035f * tangentialSpeed > normalSpeed) return sliding;
  // A speed ratio of 0.0525 gives q = 0.5, an even mix.
  const float q = normalSpeed / tangentialSpeed / 0.035f - 1;
  return (1 - q) * sliding + q * kept;
}

}  // namespace ps
}  // namespace strova
