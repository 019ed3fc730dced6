// The race scene's car-to-car steps over its update list: the pair scan of one frame and
// the multi-hit crashes after the body collision step.
//
//   CollideCarPairs(cars);      // step 3 of a race frame
//   CrashMultiHitCars(cars);    // step 8; clears every car's per-frame set
//
// Render thread only.
#pragma once

#include <functional>
#include <vector>

class LogicCar;

// Tests the pairs i < j that may touch; after the first touching pair the scan starts
// over once, from the second car of the list. Returns the number of touching pairs.
int CollideCarPairs(const std::vector<LogicCar*>& cars);
// The same scan with the contact of a pair decided by touch (car i, car j) in place of
// LogicCar::ManageCarCollision.
int CollideCarPairs(const std::vector<LogicCar*>& cars, const std::function<bool(LogicCar*, LogicCar*)>& touch);
// A car that touched more than one car this frame is crashed (crash type 7, or taken
// down when it is a traffic car); for the player's car the first car of its set is
// crashed instead: the first it met this frame. Every car's per-frame set is cleared
// afterwards.
void CrashMultiHitCars(const std::vector<LogicCar*>& cars);
