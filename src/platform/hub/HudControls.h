// The player's own placement of five on-screen race controls. The HUD movie (Flash file 8)
// gives each control its default position when it loads; the profile keeps the player's
// positions (an x below 0: never moved); while arranging, drag events move a control.
//
//   CustomizeControlsInitBaseValues();           // the HUD movie has loaded
//   CustomizeControlsUpdateValuesFromProfile();  // after a profile load, on race reset
//   CustomizeControlsFlashEvent(event);          // while the player arranges the controls
//   CustomizeControlsSaveValuesToProfile();  /  CustomizeControlsReset();
#pragma once

#include "platform/hub/GameTypes.h"

enum { HUD_HANDLE_COUNT = 60, HUD_CUSTOM_COUNT = 5, HUD_FLASH_FILE = 8 };

// The HUD movie's character paths, in HUD order.
extern const char* const aHUD_HANDLES[HUD_HANDLE_COUNT];

struct sHudCustom {
  int handle;  // index into aHUD_HANDLES
  float defaultX, defaultY;
  float currentX, currentY;  // movie pixels
};
extern sHudCustom aHUD_CUSTOM[HUD_CUSTOM_COUNT];

void CustomizeControlsInitBaseValues();
void CustomizeControlsUpdateValuesFromProfile();
void CustomizeControlsSaveValuesToProfile();
void CustomizeControlsReset();
void CustomizeControlsFlashEvent(VivozuVEEvent& event);
