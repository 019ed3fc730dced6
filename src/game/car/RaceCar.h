// The car of the player or of an opponent: the logic car's frame plus the race car's
// own steps of it (the AI before the frame, the visited lines and shortcut discovery,
// the physics or crash step, the wheels). Its race logic, rewards, construction and
// visuals are built on this shell.
//
//   RaceCar car(carIndex, scene, raceIndex, CONTROL_PLAYER, tuning, sponsor);
//   car.PreUpdateCar(dt); car.UpdateCar(dt);
//
// Render thread only.
#pragma once

#include "game/car/LogicCar.h"
#include "game/world/NavLineManager.h"

class RaceCar : public LogicCar {
 public:
  RaceCar(int carIndex, TrackScene* scene, int raceIndex, eControlType controlType, int* tuningLevels, int sponsor);
  ~RaceCar() override;

  void SetDamageWeight(int zone, float weight) override;
  float GetDamageWeight(int zone) override;
  bool IsDisabled() override { return !IsActive(); }
  void PreUpdateCar(int dt) override;
  void UpdateCar(int dt) override;
  bool HasVisitedNavLine(int line) const override;

  // Appended operations, in slot order (the body's of these names are overridden too).
  void ManageCollisions(int ms) override { PhysicCar::ManageCollisions(ms); }
  void SetNitroLevel(eNitroLevel level) override { PhysicCar::SetNitroLevel(level); }
  virtual int GetNitroTime() { return 0; }
  bool IsNitroBoosting(bool flag = false) const override { return PhysicCar::IsNitroBoosting(flag); }
  void PrintDebugInfo(int) override {}
  int GetNitroLevel(bool flag) const override { return PhysicCar::GetNitroLevel(flag); }
  void UpdateDamageWeight(int zone, float weight) override { PhysicCar::UpdateDamageWeight(zone, weight); }

  void UpdateWheels();

  // One byte per navigation line: the car has been on it.
  uint8_t m_visitedLines[NavLineManager::MAX_NAVLINES];
};
