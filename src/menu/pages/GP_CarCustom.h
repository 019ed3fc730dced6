// The paint page (menus 13 and 16) of the car the main-menu state shows: preset colours,
// decals, and a custom colour mixed with hue, saturation and value sliders for one of
// three paint channels (0 primary, 1 secondary, 2 windows). Every choice goes into the car
// catalogue and onto the shown car at once; the tuning movie (Flash file 17) shows it.
//
//   ConvertRGBtoHSV(0, 255, 255, h, s, v);   // h 180, s 100, v 255
//   ConvertHSVtoRGB(180, 1, 1, r, g, b);     // 0, 255, 255
//
// Render thread only.
#pragma once

#include "platform/state/GP_Base.h"

// Inputs 0-255; h in degrees, s 0-100, v 0-255.
void ConvertRGBtoHSV(float r, float g, float b, float& h, float& s, float& v);
// h in degrees (taken modulo 360), s and v 0-1; outputs 0-255.
void ConvertHSVtoRGB(float h, float s, float v, float& r, float& g, float& b);

// Only with the main-menu state current and a car shown: the catalogue's chosen colour
// (field 42) and the shown car's paint; the decal in the catalogue, on the car and in the
// tuning movie.
void SetCarColor(int colorIndex, bool wholePass);
void SetCarDecal(int family, int index);

class GP_CarCustom : public GP_Base {
 public:
  enum { FLASH_FILE = 17, CUSTOM_COLOR = 10 };
  void ExecuteGPInit() override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void SetCustomColor(int channel, bool fromSliders);
  void SendCustomColorInfo(int car);

  int m_channel = 0;
};
