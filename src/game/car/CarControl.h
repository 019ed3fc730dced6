// Who drives a car, turned into the car's driving requests each frame: throttle, brake,
// steering angle, automatic gear changes, the traction-control limit and the reverse
// request. One code path serves the local player (touch buttons, on-screen wheel or tilt,
// plus the game pad), a remote player (fed from a received input record), the AI (which
// writes its wishes into SetInputFlags and the car's m_aiSteeringAngle first) and a
// remote AI car (flags and steering received from the host).
//
//   CarControl* control = new CarControl(car);   // LogicCar::SetCarControlType makes it
//   control->UpdateCarControl(dt);               // once per frame, after the AI
//
// Steering-wheel angle (the body's m_steeringWheelAngle): pi/2 is straight ahead, above
// turns left, below turns right. Render thread only; nothing allocates.
#pragma once

#include <cstdint>

#include "net/game/NetCarStruct.h"

class LogicCar;

// The player's driving settings (nine 32-bit fields, copied by value).
struct CarControlSettings {
  int m_steeringType = 0;  // 0 on-screen buttons, 1 tilt, 2 on-screen wheel
  int m_throttleType = 0;  // 0 accelerate button, 2 automatic
  int m_gearShiftMode = 0;  // 1 manual, else automatic
  float m_sensitivity = 0.0f;
  float m_steeringCalibration = 0.0f;
  float m_throttleSensitivity = 0.0f;
  float m_throttleCalibration = 0.0f;
  float m_stabilityControl = 0.0f;
  bool m_tractionControl = false;
};

// {steering type, throttle type} by the profile's control type.
extern const int CAR_CONTROLS_TYPE[4][2];

class CarControl {
 public:
  enum : int {
    INPUT_ACCELERATE = 0x01,
    INPUT_BRAKE = 0x02,
    INPUT_LEFT = 0x04,
    INPUT_RIGHT = 0x08,
    INPUT_REVERSE = 0x20,
    INPUT_GENTLE = 0x80,
  };

  explicit CarControl(LogicCar* car);
  ~CarControl() {}
  CarControl(const CarControl&) = delete;
  CarControl& operator=(const CarControl&) = delete;

  void Setup();
  void NewUpShiftRPM(int gear);
  static void InitCarControlSettings(CarControlSettings& settings);
  void SetCarControlSettings(CarControlSettings settings);
  void UpdateCarControlSettings();
  void Set_m_needCstRecalculation(bool value) { m_needCstRecalculation = value; }

  void UpdateCarControl(int dt);
  float GetMaxSteeringAngle(int ignored = 0) const;

  void BuildCarInput(NetCarInput& input);
  void BuildCarInput(NetCarStruct& state);
  void HandleCarInput(NetCarInput input);
  void HandleCarInput(NetCarStruct& state);

  // Internal steps.
  void UpdateAccelValues(int dt);
  void SetManualInputFlags();
  bool IsGamePadDown(int mask, int ignored = 0) const;
  void UpdateSteering(int dt);
  float CalculateWheelAngle(int dt);
  float UpdateSteeringOnscreenButtons(int dt);
  float UpdateSteeringAccelerometer();
  float UpdateSteeringOnscreenWheel();
  float GetTransformedAccelerometerAngle(float x, float outMax, float inMax);
  void UpdateGearAuto();
  void UpdateGearManual() {}
  float GetTractionControl(float limit) const;

  void SetInputAllowed(bool allowed) { m_inputAllowed = allowed; }
  bool IsInputAllowed() const { return m_inputAllowed; }
  int GetInputFlags() const { return m_inputFlags; }
  // The AI's wishes for this frame, written before UpdateCarControl.
  void SetInputFlags(int flags) { m_inputFlags = flags; }
  const CarControlSettings& GetSettings() const { return m_settings; }
  const NetCarInput& GetNetInput() const { return m_netInput; }

  // This unit's random source: tests set and read the seed.
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();

  LogicCar* m_car;
  bool m_inputAllowed;
  int m_inputFlags;
  // The flags a remote AI car last received from its host: they stand for the car's
  // input every frame until the next ones come.
  int m_receivedInputFlags;
  float m_filteredAccel[3];
  float m_lastSteerTarget;
  int m_gearChangeCooldown;
  int m_upShiftRPM[7];
  int m_downShiftRPM[6];
  int m_downShiftRPMBraking[6];
  int m_reverseMode;
  int m_reverseTime;
  int m_stuckTime;
  float m_tiltCurveA;
  float m_tiltCurveB;
  bool m_needCstRecalculation;
  int m_buttonSteer;
  bool m_driftSteerStarted;
  int m_driftSteerHold;
  CarControlSettings m_settings;
  NetCarInput m_netInput;

 private:
  int ControlType() const;
  bool IsLocalPlayer() const;
  bool InDriftSteering() const;
  float ScaledWheelAngle();
  float RateStep(float target, float range);
  void UpdateAIReverse(int dt);
  float WallAngle() const;
};
