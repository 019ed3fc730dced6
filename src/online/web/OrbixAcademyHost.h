// What the weekly challenge needs of the game above it: the car and track catalogues, the
// game's precision time format, the multiplayer menu's movie and the main menu. The game
// registers its implementation at start-up; while none is registered every call answers a
// neutral value (no cars, no tracks, an empty text, nothing called) and the first one says
// so in the log.
//
//   online::SetAcademyHost(&gameAcademyHost);    // when the game is up
//   online::AcademyHost().GetCarIdxFromId(43);
#pragma once

#include <string>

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
  virtual int GetCarCount() = 0;
  virtual int GetCarIdxFromId(int id) = 0;
  virtual int GetTrackCount() = 0;
  // Milliseconds as "%02d:%02d.%03d" (minutes, seconds, milliseconds).
  virtual std::string FormatPrecisionTime(unsigned int ms) = 0;
  // Calls the ActionScript function at path of the movie of a Flash file.
  virtual void SWFInvokeASCallback(int file, const char* path, const char* function, const FlashValue* values,
                                   int count) = 0;
  // The name of the current game state, and the main menu's academy preview car.
  virtual std::string GetCurrentStateName() = 0;
  virtual void SetAcademyCar(int index) = 0;
};

// Null takes the registered host away again.
void SetAcademyHost(OrbixAcademyHost* host);
OrbixAcademyHost& AcademyHost();

}  // namespace online
