// The share of a bounced particle's tangential speed that survives its contact with a
// deflector, for friction f, new normal speed s, tangential speed T and the time tau left
// in the step after the hit:
//   f 0: 1; f 1: 0; a hard bounce (s >= 0.07 T): 1 - f; a grazing one (s < 0.035 T):
//   (1 - f)^tau; in between, the two blended linearly by where s lies.
#pragma once

namespace strova {
namespace ps {

float GetFrictionCoefficient(float friction, float normalSpeed, float tangentialSpeed, float timeLeft);

}  // namespace ps
}  // namespace strova
