// A car that races: the BaseCar entity joined with its physics body (PhysicCar, the
// second base), plus what ties the body to the track: the navigation line it follows,
// laps, the ring of per-frame states, its control object, the network state, car-to-car
// dispatch and the display attitude of its scene node. Every PhysicCar override answers
// the same through the car and through its PhysicCar part.
//
//   car->SetCarControlType(CONTROL_PLAYER);   // makes, keeps or frees the CarControl
//   car->PreUpdateCar(dt); car->UpdateCar(dt); car->PostUpdate(dt); car->GraphicUpdate(dt);
//
// Render thread only.
#pragma once

#include <cstdint>

#include "core/quaternion.h"
#include "core/vector3d.h"
#include "game/car/BaseCar.h"
#include "game/physics/PhysicCar.h"

class CarControl;
class NetCarStruct;
class TrackScene;

// One frame of a car, as SaveState writes it.
struct SavedCarState {
  strova::core::vector3df m_position;
  strova::core::vector3df m_rotation;
  strova::core::vector3df m_displacement;  // one second at the current velocity
  float m_speed;
  bool m_valid;
  int m_time;  // m_totalTime at saving
  int m_crashType;
  int m_gear;
};

class LogicCar : public BaseCar, public PhysicCar {
 public:
  static const int SAVED_STATE_COUNT = 100;
  // Body flag raised while the player drives the wrong way.
  static const uint32_t FLAG_WRONG_WAY = 0x800000;

  LogicCar(CARTYPE carType, int carIndex, TrackScene* scene, int raceIndex, eControlType controlType,
           int* tuningLevels, int sponsor);
  ~LogicCar() override;

  // BaseCar.
  void UpdateCar(int dt) override;
  bool IsActive() override { return m_active != 0; }

  // Appended operations, in slot order.
  virtual void ResetCar();
  virtual void OnNewLap();
  virtual void SetActive(bool active);
  virtual void SetVisible(bool visible);
  virtual void OnLapChange() {}
  bool IsPlayerCar() const override;
  virtual void PreUpdateCar(int) {}
  virtual void PostUpdate(int dt);
  virtual void GraphicUpdate(int) { UpdateNodePosAndRot(); }
  void SetCarControlType(eControlType type) override;
  virtual void CollidedWithTrafficCar(LogicCar*) {}
  virtual void CollidedWithRaceCar(LogicCar*) {}
  virtual bool IsPoweredUp() { return false; }
  virtual strova::core::quaternion GetRotationReal();
  virtual bool DoCollisions() { return true; }
  void ResetPhysicValues() override;

  void InputAllow();
  void InputBlock();
  float GetDistanceToNavLine() const;
  CarControl* GetCarControl() const { return m_ownedCarControl; }

  // Saved states.
  void SaveState();
  int GetCrashSaveIndex() const;
  int GetCurrentSavedIndex() const { return m_saveIndex == 0 ? SAVED_STATE_COUNT - 1 : m_saveIndex - 1; }

  // Navigation, laps and distances (LogicCarNav.cpp).
  void SetNavLineIndex(int line, bool retarget);
  void SetTargetNavPointIndex(int point, bool checkLap);
  void SetCurrentLap(int lap);
  void UpdateNavLine(int dt);
  void ChangeSpline(int line);
  void DecideIfTakeShortcut();
  void RepositionCarOnTrack(float distance, bool fullSetup);
  float GetDistanceWithPos(int line, int point, const strova::core::vector3df& position) const;
  float GetDistanceWithCar(LogicCar* other, bool byLaps, bool unused = false) const;
  float ComputeAimAngle(bool mayWrap) const;
  strova::core::vector3df GetCurrentNavSegmentDir(int* line = nullptr, int* point = nullptr) const;
  // The race car's visited-line byte of a navigation line; 0 for other cars.
  virtual bool HasVisitedNavLine(int) const { return false; }

  // Car-to-car dispatch and network state (LogicCarNet.cpp).
  bool ManageCarCollision(LogicCar* other);
  bool IsFrontToBackCollision(LogicCar* other) const;
  float CalculateSpeedDifference(LogicCar* other) const;
  void BuildCarState(NetCarStruct& state) const;
  void HandleCarState(NetCarStruct& state);
  // A car state in the online game server's message form: the position and the heading are
  // approached over 500 ms; the three values after the position and the last one are kept
  // as they came.
  void HandleCarStateMessage(const float (&position)[3], const int32_t (&values)[3], float heading, int32_t word);

  // Display attitude (LogicCarAttitude.cpp).
  void UpdateNodePosAndRot();
  void GetBankTiltRotation(strova::core::quaternion& out, bool withPitch, bool withRoll) const;
  void GetSurfaceTrembleRotation(int ms, strova::core::quaternion& out, float scale);
  void ComputeDisplayCarAngle(int ms, float& pitch, float& roll);
  void ComputeDisplaySurfaceModifierCarAngle(float& roll, float& pitch) const;
  // The side-slip value of high-speed turning, read by the display attitude.
  float GetSideSlip() const { return m_sideSlip; }

  // This unit's random source for shortcut choices and the tremble: tests set the seed.
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();
  // The human players of the race: network play's in a networked race, the local player
  // alone offline.
  static int HumanPlayerCount();

  strova::core::quaternion m_realRotation;
  TrackScene* m_scene;
  int m_lastCrashedOpponent;
  float m_distanceLeft;
  int m_navLineIndex;
  int m_targetNavPoint;
  int m_splineChangeTimer;
  int m_currentLap;
  // The power-boost flag and its countdown (ms): power pads raise it, the chase camera runs
  // the countdown down and clears the flag below 0.
  bool m_powerBoost = false;
  int m_powerBoostCountdown = 0;
  int m_displayLap;
  float m_aiSteeringAngle;
  float m_navLineOffset;
  // Display attitude.
  float m_smoothLongLoad;
  float m_smoothSideSlip;
  float m_longLoadRate;
  float m_displayPitch;
  float m_displayRoll;
  float m_tremblePitch;
  float m_trembleRoll;
  int m_trembleTimer;
  bool m_resetDisplay;
  strova::core::quaternion m_displayOffset;
  int m_racingTime;
  int m_highestLap;
  int m_wrongWaySoundTimer;
  SavedCarState m_savedStates[SAVED_STATE_COUNT];
  int m_saveIndex;
  int m_totalTime;
  uint8_t m_active;
  float m_lastNetX;
  float m_lastNetZ;
  int32_t m_netStateValues[3] = {};
  int32_t m_netStateWord = 0;
  float m_steeringWheelInput;

 protected:
  // A received state approached over 500 ms through the network correction.
  void BlendTowardsNetState(const strova::core::vector3df& position, float yaw);
  // The lap count of the race (the hub's), at least 1.
  static int RaceLapCount();
  // The race kind of the current menu (1: preview and start pages).
  static int MenuRaceKind();
  static int CurrentMenu();

 private:
  // The real distance left along the loop from the car's own place (line, target point,
  // position), kept while those and the line stay as they were: the AI asks it of every
  // traffic car once per AI car and frame, and a traffic line's answer searches the loop.
  // The loop's length is part of the key: it changes when the lines' distances are built.
  float OwnRealDistanceLeft(float loopLength) const;
  struct DistanceLeftCache {
    const void* line = nullptr;
    float loopLength = 0;
    int index = -1, point = -1;
    strova::core::vector3df position;
    float value = 0;
  };
  mutable DistanceLeftCache m_distanceLeftCache;

  void ClearSavedStates();
  void UpdateWrongWay(int dt);
  bool VoteForSpline();
};
