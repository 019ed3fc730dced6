// What the weekly challenge needs of the game above it: the car and track catalogues, the
// game's precision time format, the multiplayer menu's movie and the main menu. The game
// installs its implementation; until then every call answers a neutral value (no cars,
// no tracks, an empty text, nothing called) and the first one is logged by name.
//
//   online::SetAcademyHost(&gameAcademyHost);    // when the game is up
//   online::AcademyHost().GetCarIdxFromId(43);
#pragma once

#include <string>

#include "kestrbase/seam/WaitingNeighbour.h"

namespace online {

// A value handed to an ActionScript function: a string or a number.
struct FlashValue {
  bool isString;
  std::string text;
  double number;
};

class OrbixAcademyHost {
 public:
  virtual ~OrbixAcademyHost() {}
  // The car catalogue: number of cars, and the index of the car with an id (-1: none).
  virtual int GetCarCount() { KESTR_SEAM_WAITING(); return 0; }
  virtual int GetCarIdxFromId(int) { KESTR_SEAM_WAITING(); return -1; }
  virtual int GetTrackCount() { KESTR_SEAM_WAITING(); return 0; }
  // Milliseconds as "%02d:%02d.%03d" (minutes, seconds, milliseconds).
  virtual std::string FormatPrecisionTime(unsigned int) { KESTR_SEAM_WAITING(); return std::string(); }
  // Calls the ActionScript function at path of the movie of a Flash file.
  virtual void SWFInvokeASCallback(int, const char*, const char*, const FlashValue*, int) { KESTR_SEAM_WAITING(); }
  // The name of the current game state, and the main menu's academy preview car.
  virtual std::string GetCurrentStateName() { KESTR_SEAM_WAITING(); return std::string(); }
  virtual void SetAcademyCar(int) { KESTR_SEAM_WAITING(); }
};

// Null puts the waiting host back.
void SetAcademyHost(OrbixAcademyHost* host);
OrbixAcademyHost& AcademyHost();

}  // namespace online
