// The car body's operations whose work belongs to the car's dynamics, collisions and
// crash animations, which are not built yet: each reports once that its call went
// nowhere. The ground contact falls back to the rigid body's wheel-point floor test, so a
// car still stands on the track.
#include <atomic>

#include "game/physics/PhysicCar.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace {
std::atomic<unsigned> s_groundSite{0};
std::atomic<unsigned> s_collisionsSite{0};
std::atomic<unsigned> s_crashAnimsSite{0};
}  // namespace

bool PhysicCar::UpdateGroundPosition(bool keep, bool lowest) {
  kestr::reportWaitingAt(s_groundSite, "Car ground contact", "PhysicCar::UpdateGroundPosition");
  return PhysicObject::UpdateGroundPosition(keep, lowest);
}

void PhysicCar::ManageCollisions(int) {
  kestr::reportWaitingAt(s_collisionsSite, "Car collisions", "PhysicCar::ManageCollisions");
}

void PhysicCar::LoadCrashAnims() {
  kestr::reportWaitingAt(s_crashAnimsSite, "Car crash animations", "PhysicCar::LoadCrashAnims");
}
