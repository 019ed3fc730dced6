/*
 * Turns the paint movie's events into changes of the car catalogue and of the shown car.
 * ExecuteSetGameData takes the event's title, reads the values from the Flash database labels and
 * passes them to SetCarColor, SetCarDecal or SetCustomColor. Custom colours are stored in the
 * catalogue as packed RGB but mixed as hue, saturation and value, so SetCustomColor and
 * SendCustomColorInfo convert between the two. m_channel is the state kept between events: the
 * channel buttons set it, and later slider events apply to that channel.
 */
#include "menu/pages/GP_CarCustom.h"

#include <cmath>
#include <cstring>

#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_value.h"

namespace {

// Catalogue field numbers (INFO_) and Flash database labels (LABEL_). Presets take three fields
// per colour scheme from 59, so schemes 0 to 9 fill 59-88 and the three custom channels follow at
// 89-91.
enum {
  INFO_CHOSEN_COLOR = 42, INFO_PRESETS = 59, INFO_CUSTOM = 89,
  LABEL_COLOR_INDEX = 117, LABEL_HUE = 118, LABEL_SATURATION = 119, LABEL_VALUE = 120, LABEL_DECAL = 122,
};

// The main-menu state while it shows a car; null otherwise.
GS_MenuMain* ShowingMenu() {
  GS_MenuMain* menu = CurrentMenuMain();
  return menu && menu->m_pCurrentCar ? menu : nullptr;
}

double Number(int label) {
  FlashDataBase* db = Game::GetFlashDB();
  return db ? db->ReadFromDBDouble(label) : 0.0;
}

// NaN and values of a billion or more either way become 0, because casting a double that does not
// fit an int is undefined.
int Whole(int label) {
  const double v = Number(label);
  return v == v && v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0;
}

// Tells only whether the event carries the member; the value itself is read from the database
// label.
bool HasMember(swfcore::FlashFXData& data, const char* name) { return !data.Get(swfcore::bx_stringi(name)).is_undefined(); }

// Shift 16 gives red, 8 green and 0 blue: 0x336699 splits into 51, 102 and 153.
int Channel(int packed, int shift) { return (packed >> shift) & 0xFF; }

}  // namespace

// Finds the largest channel, then places the hue by the difference of the other two around that
// channel's angle: red 0, green 120, blue 240. Ties fall through to green or red, so 255, 0, 255
// counts as red.
void ConvertRGBtoHSV(float r, float g, float b, float& h, float& s, float& v) {
  float max, min;
  int which;  // 0 red, 1 green, 2 blue
  if (b > g && b > r) {
    which = 2;
    max = b;
    min = r < g ? r : g;
  } else if (g > r) {
    which = 1;
    max = g;
    min = r < b ? r : b;
  } else {
    which = 0;
    max = r;
    min = g < b ? g : b;
  }
  v = max;
  // Set before the early returns, so black and greys leave with hue and saturation 0 instead of
  // unset outputs.
  h = s = 0;
  if (max == 0) return;
  const float d = max - min;
  if (d == 0) return;
  s = d / v;
  if (which == 2) {
    h = 60 * ((r - g) / d + 4);
  } else if (which == 1) {
    h = 60 * ((b - r) / d + 2);
  } else {
    h = 60 * (g - b) / d;
  }
  // Only the red case can go below zero: 255, 0, 255 gives 60 * (0 - 255) / 255 = -60, which
  // becomes 300.
  if (h < 0) h += 360;
  s *= 100;
}

void ConvertHSVtoRGB(float h, float s, float v, float& r, float& g, float& b) {
  if (v == 0) {
    r = g = b = 0;
    return;
  }
  if (s == 0) {
    r = g = b = v * 255;
    return;
  }
  // A hue from the labels may lie outside 0-360: it would match no sector.
  h = std::fmod(h, 360.0f);
  // The negated test also catches NaN, which becomes hue 0; a hue of -30 becomes 330. A tiny
  // negative hue can round up to 360, sector 6, which the default case handles as red.
  if (!(h >= 0)) h = h < 0 ? h + 360.0f : 0.0f;
  const float sector = h / 60;
  const int i = static_cast<int>(std::floor(sector));
  const float f = sector - i;
  // p is the lowest channel, q falls and t rises across the sector. Hue 90 with s and v 1 is
  // sector 1.5, so i is 1, f and q are 0.5, and the result is 127.5, 255, 0.
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: r = v; g = t; b = p; break;  // 0 and 6
  }
  r *= 255;
  g *= 255;
  b *= 255;
}

void SetCarColor(int colorIndex, bool wholePass) {
  GS_MenuMain* menu = ShowingMenu();
  CarManager* cars = Game::GetCarMgr();
  if (!menu || !cars) return;
  cars->SetCarInfo(menu->GetCarIndex(), INFO_CHOSEN_COLOR, colorIndex);
  menu->m_pCurrentCar->SetCarColor(colorIndex, wholePass);
}

void SetCarDecal(int family, int index) {
  GS_MenuMain* menu = ShowingMenu();
  CarManager* cars = Game::GetCarMgr();
  if (!menu || !cars) return;
  const int car = menu->GetCarIndex();
  cars->SetCarDecal(car, family, index);
  menu->m_pCurrentCar->SetCarDecal(family, index, true);
  SendDecalInfo(car);
}

void GP_CarCustom::ExecuteGPInit() {
  m_channel = 0;
  T_SWFManager* swf = Game::GetSWFMgr();
  if (!swf || !swf->GetFxByByFlashFile(FLASH_FILE)) return;
  swfcore::as_value zero(0.0);
  swf->SWFInvokeASCallback(FLASH_FILE, "_root", "customBTNs_setHighlight", &zero, 1);
}

void GP_CarCustom::ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) {
  if (!title) return;
  if (std::strcmp(title, "select_paint") == 0) {
    if (HasMember(data, "color_index")) {
      SetCarColor(Whole(LABEL_COLOR_INDEX), true);
      // Runs after the paint call because it reads the shown car's m_colorScheme to find the
      // preset.
      SetCustomColor(m_channel, false);
    }
    if (HasMember(data, "decal_specific")) {
      // One number holds both family and place, six places to a family, with places counted from
      // 1: 13 gives family 2, place 2.
      const int e = Whole(LABEL_DECAL);
      SetCarDecal(e / 6, e % 6 + 1);
    }
  }
  if (std::strcmp(title, "custom_color") == 0) SetCustomColor(m_channel, true);
  if (std::strcmp(title, "buttonPress") == 0) {
    FlashDataBase* db = Game::GetFlashDB();
    const char* button = db ? db->ReadFromDBString(DB_BUTTON_CLICK) : nullptr;
    if (!button) return;
    bool known = true;
    if (std::strcmp(button, "btn_custom_color_prim") == 0) {
      m_channel = 0;
    } else if (std::strcmp(button, "btn_custom_color_sec") == 0) {
      m_channel = 1;
    } else if (std::strcmp(button, "btn_color_window") == 0) {
      m_channel = 2;
    } else {
      // This button keeps the current channel and just reloads its colour; an unknown button
      // changes nothing.
      known = std::strcmp(button, "btn_custom_color") == 0;
    }
    if (known) SetCustomColor(m_channel, false);
  }
}

// Works in two directions. With fromSliders the labels already hold the mix and the car is
// repainted from it; otherwise the labels are first filled from the scheme's preset and only the
// catalogue's custom field changes, not the paint.
void GP_CarCustom::SetCustomColor(int channel, bool fromSliders) {
  GS_MenuMain* menu = ShowingMenu();
  CarManager* cars = Game::GetCarMgr();
  FlashDataBase* db = Game::GetFlashDB();
  if (!menu || !cars || !db || channel < 0 || channel > 2) return;
  const int car = menu->GetCarIndex();
  if (fromSliders) {
    // Makes the index label name the custom colour, since the SetCarColor call at the end reads
    // its index from there.
    db->WriteToDB<int>(LABEL_COLOR_INDEX, CUSTOM_COLOR);
  } else {
    const int preset = cars->GetCarInfo(car, INFO_PRESETS + 3 * menu->m_pCurrentCar->m_colorScheme + channel);
    float h, s, v;
    ConvertRGBtoHSV(Channel(preset, 16), Channel(preset, 8), Channel(preset, 0), h, s, v);
    db->WriteToDB<double>(LABEL_HUE, h);
    db->WriteToDB<double>(LABEL_SATURATION, s);
    db->WriteToDB<double>(LABEL_VALUE, v);
    SendCustomColorInfo(car);
  }
  float r, g, b;
  // The labels hold saturation as 0-100 and value as 0-255, while the conversion wants both as
  // 0-1.
  ConvertHSVtoRGB(static_cast<float>(Number(LABEL_HUE)), static_cast<float>(Number(LABEL_SATURATION) / 100.0),
                  static_cast<float>(Number(LABEL_VALUE) / 255.0), r, g, b);
  // The casts drop fractions, and the masks keep a channel from spilling into its neighbour:
  // 127.5, 255, 0 packs to 0x7FFF00.
  const int packed = (static_cast<int>(r) & 0xFF) << 16 | (static_cast<int>(g) & 0xFF) << 8 | (static_cast<int>(b) & 0xFF);
  cars->SetCarInfo(car, INFO_CUSTOM + channel, packed);
  if (fromSliders) {
    // The catalogue must already hold the new custom colour here, as both calls follow from it.
    SendCarInfo(car);
    SetCarColor(Whole(LABEL_COLOR_INDEX), true);
  }
}

// Sends the stored custom colour of the page's current channel, in the ranges ConvertRGBtoHSV
// gives: degrees, 0-100 and 0-255.
void GP_CarCustom::SendCustomColorInfo(int car) {
  T_SWFManager* swf = Game::GetSWFMgr();
  CarManager* cars = Game::GetCarMgr();
  if (!swf || !cars || !swf->GetFxByByFlashFile(FLASH_FILE)) return;
  const int custom = cars->GetCarInfo(car, INFO_CUSTOM + m_channel);
  float h, s, v;
  ConvertRGBtoHSV(Channel(custom, 16), Channel(custom, 8), Channel(custom, 0), h, s, v);
  swfcore::as_value args[3] = {swfcore::as_value(h), swfcore::as_value(s), swfcore::as_value(v)};
  swf->SWFInvokeASCallback(FLASH_FILE, "_root", "setSliders_customColor", args, 3);
}
