// A car of the road traffic: a logic car of the traffic catalogue, driven by the AI
// branch of its control. Its respawning behaviour is built on this shell.
//
//   TrafficCar car(modelIndex, scene, poolIndex);
//
// Render thread only.
#pragma once

#include "game/car/LogicCar.h"

class TrafficCar : public LogicCar {
 public:
  TrafficCar(int modelIndex, TrackScene* scene, int poolIndex);

  void SetDamageWeight(int, float) override {}
  float GetDamageWeight(int) override { return 0.0f; }
  bool IsDisabled() override { return !IsActive(); }
  bool IsTrafficCar() const override { return true; }
  void ManageCollisions(int ms) override { PhysicCar::ManageCollisions(ms); }
  void PrintDebugInfo(int) override {}
  // Taken down by another car: it crashes as a traffic car does.
  void TakeDown() { SetCrashType(CRASH_TAKEDOWN, false); }
};
