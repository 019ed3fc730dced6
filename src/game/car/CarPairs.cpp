/*
 * Decides which cars of a frame's list touch and which of them crash. The pair scan filters with
 * MayCollide before asking touch, and the multi-hit step later reads the cars' per-frame sets and
 * empties them.
 */
#include "game/car/CarPairs.h"

#include "game/car/LogicCar.h"
#include "game/car/TrafficCar.h"

namespace {

const eCrashType CRASH_MULTI_HIT = static_cast<eCrashType>(7);

// A pair with a traffic car in it needs collisions enabled on both cars, or a crash type set on
// both.
bool MayCollide(LogicCar* a, LogicCar* b) {
  if (!a->IsActive() || !b->IsActive() || a->m_crashAnim != -1 || b->m_crashAnim != -1) return false;
  if (!a->IsTrafficCar() && !b->IsTrafficCar()) return true;
  if (a->DoCollisions() && b->DoCollisions()) return true;
  return a->m_crashType != 0 && b->m_crashType != 0;
}

void Crash(LogicCar* car) {
  if (car->IsTrafficCar())
    static_cast<TrafficCar*>(car)->TakeDown();
  else
    car->SetCrashType(CRASH_MULTI_HIT, false);
}

}  // namespace

int CollideCarPairs(const std::vector<LogicCar*>& cars) {
  return CollideCarPairs(cars, [](LogicCar* a, LogicCar* b) { return a->ManageCarCollision(b); });
}

int CollideCarPairs(const std::vector<LogicCar*>& cars, const std::function<bool(LogicCar*, LogicCar*)>& touch) {
  const size_t n = cars.size();
  int touching = 0;
  bool restarted = false;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (!MayCollide(cars[i], cars[j]) || !touch(cars[i], cars[j])) continue;
      ++touching;
      // If (0,1) touches first, (0,2) is skipped and the scan goes on at (1,2). If (1,2) touches
      // first, it is tested again and can count twice.
      if (!restarted) {
        restarted = true;
        i = 0;  // the loop's step moves on to the second car
        j = n;
      }
    }
  }
  return touching;
}

void CrashMultiHitCars(const std::vector<LogicCar*>& cars) {
  for (LogicCar* car : cars) {
    if (car->GetFrameCarCollisionCount() <= 1) continue;
    bool metPlayer = false;
    for (LogicCar* other : car->m_frameCars) metPlayer = metPlayer || other->IsPlayerCar();
    if (metPlayer || !car->IsPlayerCar())
      Crash(car);
    else
      Crash(car->m_frameCars.front());
  }
  // Cleared in a separate loop, so every car is judged before the sets are emptied.
  for (LogicCar* car : cars) car->ClearFrameCarCollision();
}
