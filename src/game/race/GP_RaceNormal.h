// The race page of menu 28, which runs while the player drives: it turns the HUD's touch
// controls into the player car's inputs (game-pad actions 1, 2, 4, 8 of pad 0 and the
// on-screen wheel value), runs the three stacked nitro levels and the adrenaline mode,
// the camera-mode button, the game-pad shortcuts and the pause menu's pad navigation.
//
//   GP_RaceNormal* page = new GP_RaceNormal();   // once, by the menu registry
//   page->ExecuteGPInit();  ... page->ExecuteGPUpdate(dt);  ...  page->ExecuteGPClose();
//
// The other race pages return to menu 28 when they end, so the page is closed and
// initialised around each of them; adrenaline survives the jump (menu 32) and the
// takedown view (menu 30). Render thread only.
#pragma once

#include "platform/state/GP_Base.h"

class Camera;
class RaceCar;
namespace swfcore {
class character;
}

class GP_RaceNormal : public GP_Base {
 public:
  // Camera mode (0 to 2) by vehicle column: the camera preset, then the mode name's string.
  static const int aGameplayCamPosData[3][3];

  GP_RaceNormal();

  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteSetGameData(const char*, swfcore::FlashFXData&) override {}
  void ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) override;
  void ExecuteTouch(eTouchEvents event, int x, int y, int pointer) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteGPClose() override;
  virtual void Adrenaline_Stop() { AdrenalineStop(); }

  void HandleBreak();
  void HandleLeftRight();
  void HandlePedal();
  void HandleSteeringWheel();
  void HandleNitroHQ(int dt);
  void HandleGearChange() {}
  void UpdateCameraMode();
  void AdrenalineStart();
  void AdrenalineStop();

  // Sets a Flash character's rotation (radians), keeping its scales and translation.
  static void rotateCh(swfcore::character* ch, float angle);
  // The pause menu's game-pad navigation: the first released bit of 1, 2, 4, 8, 0x8000
  // calls "onUp", "onDown", "onLeft", "onRight" or "onEnter" of the in-game menu.
  static void PauseMenuNavigation();
  // The camera blends from its current preset's framing to a new preset over 1000 ms.
  static void CameraPresetBlend(Camera* camera, int preset);
  // Tests: the file statics and the camera button's clock back to their load-time values.
  static void ResetStatics();

  bool m_brakeSent, m_leftSent, m_rightSent, m_pedalSent;
  bool m_wheelSent;
  int m_nitroTouchId, m_brakeTouchId, m_wheelTouchId, m_leftTouchId, m_rightTouchId;
  int m_touchId;
  int m_touchX, m_touchY;
  float m_wheelScaleX, m_wheelScaleY;
  bool m_left, m_right, m_brake, m_nitro;
  bool m_adrenaline;
  bool m_pedal;
  bool m_wheelHeld;
  bool m_wheelLeft;
  bool m_cameraSwitch;
  int m_nitroTimeLeft;
  bool m_nitroBurst;
  float m_wheelCenterX, m_wheelCenterY;

 private:
  static void ResetNitroStatics();
  // The steering control type of the current profile (0 without one).
  static int ProfileControlType();
  void LatchControllers();
  void HalfScreenIcon(int buttonRow, int iconRow, int touchId);
  void WheelEvent(const VivozuVEEvent& event);
  void NitroEvent(const VivozuVEEvent& event, bool nitroButton);
  void BrakeEvent(const VivozuVEEvent& event, bool brakeButton);
  void NitroPress(RaceCar* car, int& level, bool blocked, bool& start);
  void NitroTimer(RaceCar* car, int level, bool blocked, bool start, int dt);
};
