// A car of the road traffic: one of the pool of seven the traffic manager builds per race.
// It drives itself along a traffic lane with the light physics step, keeps its gaps to
// the traffic ahead on its lane, honks at the player, swerves or is taken down when race
// cars hit it, and asks to be removed when its takedown is over or it reaches the end of a
// lane it must leave.
//
//   TrafficCar car(model, scene, poolIndex, CONTROL_AI);    // built inactive
//   car.Respawn(false, true, line, point, position);         // the traffic manager
//   car.UpdateCar(dt); ... if (car.ShouldRemove()) car.SetActive(false);
//
// Render thread only.
#pragma once

#include "game/car/LogicCar.h"

class CustomAnimator;

class TrafficCar : public LogicCar {
 public:
  static const int TAKEDOWN_MS = 2500;
  static const int CRASHTRAFFIC_TOTAL_TIME = 2000;
  // Body flag raised by SetActive: the node is shown at the next update.
  static const uint32_t FLAG_SHOW_NODE = 0x100000;

  TrafficCar(int model, TrackScene* scene, int poolIndex, eControlType control = CONTROL_AI);
  ~TrafficCar() override;

  // BaseCar and LogicCar.
  void SetDamageWeight(int, float) override {}
  float GetDamageWeight(int) override { return 0.0f; }
  bool IsDisabled() override { return !IsActive(); }
  void UpdateCar(int dt) override;
  void UpdateCarReplay(int dt) override;
  void ResetCar() override;
  void SetActive(bool active) override;
  void CollidedWithRaceCar(LogicCar* car) override;
  bool DoCollisions() override;

  // Appended operations, in slot order (the body's of these names are overridden too).
  bool IsTrafficCar() const override { return true; }
  void ManageCollisions(int ms) override;
  void PrintDebugInfo(int page) override;

  void ResetCarReplay();
  void Respawn(bool backward, bool despawnAtEnd, int line, int point, const strova::core::vector3df& position);
  void TrafficReset();
  bool ShouldRemove() const { return m_shouldRemove != 0; }
  bool IsViewable();
  void TakeDown();
  float GetMaxSpeed(bool forward, float distLeft);
  void UpdateHonk(LogicCar* player);
  void UpdateEffects(int dt);

  int m_trafficModel;
  int m_takedownTimer;
  int m_crashTime;
  float m_maxSpeed;
  int m_honkSound;
  int m_honkTimer;
  float m_swerveTimer;
  float m_swerveSteer;
  float m_lastSteer;
  float m_targetSpeed;
  uint8_t m_nearMissDone;
  uint8_t m_quiet;
  uint8_t m_despawnAtEnd;
  uint8_t m_shouldRemove;
  strova::scene::ISceneNode* m_extraNode;
  CustomAnimator* m_extraAnimator;
  uint8_t m_extraPlaying;

  // This unit's random source for swerves and honks: tests set the seed.
  static void SetRandomSeed(uint32_t seed);

 private:
  void LoadModel();
  void Steer(bool atEnd, int dt);
  void Drive(bool atEnd, float distLeft, int dt);
  bool IsCrashing() const;
};
