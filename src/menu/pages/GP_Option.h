// The options page (menu 18, Flash file 19): five volumes, the speed unit, the camera,
// the control type and its sensitivity and the minimap option travel through the Flash
// data base; every "Option Menu" report applies them to the sound, camera and controls
// and saves the profile at once. The race's pause menu uses the same three operations.
//
//   GP_Option::InitOptions(19);          // profile to data base, then "init_options"
//   GP_Option::SetOptionsFromFlash();    // data base to sound, profile, camera, controls
//
// Render thread only.
#pragma once

#include "platform/state/GP_Base.h"

// Per camera type 0-2: the preset when the car's catalogue field 13 is 0, when it is 1, and
// the string id of the type's name.
extern const int aGameplayCamPosData[3][3];

class GP_Option : public GP_Base {
 public:
  enum { FLASH_FILE = 19, CAMERA_TRANSITION_MS = 1000 };
  void ExecuteGPInit() override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;

  static void InitOptions(int flashFile);
  static void SetOptionsFromFlash();
  static void SetVolumeWithFeedback(int group, int label);
  static void StopOptionSounds();
};
