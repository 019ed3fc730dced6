// The Flash data base: 123 ActionScript values under fixed label names that the game and
// its movies share (volumes, control settings, HUD readings, car colours, the race result,
// the unlock screen's texts, the button last clicked). The game writes and reads labels
// by number; "setGameData" copies every label an object holds, "getGameData" sets the
// members of a title's group on the passed object:
//
//   FlashDataBase* db = Game::GetFlashDB();                 // made on first use, then InitDB
//   db->WriteToDB<double>(DB_SOUND_MASTER, 70);
//   if (db->GetDataID(DB_BUTTON_CLICK) == 41) ...            // "btn_back" was clicked
//
// Typed reads never fail: a label of another type reads as 0, false or "". Render thread
// only.
#pragma once

#include <vector>

#include "platform/hub/Singleton.h"
#include "swfcore/as/as_value.h"

namespace swfcore {
class player;
struct FlashFXData;
}  // namespace swfcore

enum { DB_LABEL_COUNT = 123, DB_STRINGDATA_COUNT = 97, DB_SET_TITLE_COUNT = 13, DB_GET_TITLE_COUNT = 5 };

// A few labels by number (eFlashDataBaseLabelIndex).
enum eFlashDataBaseLabelIndex {
  DB_BUTTON_CLICK = 0, DB_SOUND_MASTER = 1, DB_SOUND_MUSIC = 2, DB_HUD_CAR_SPEED = 16, DB_HUD_NITRO_LEVEL = 21,
  DB_PRIME_TEXT = 23, DB_DRIFT_SUM = 30, DB_TRACK_ID = 42, DB_TRACTION_CONTROL = 53, DB_CAR_PRIM_RGB = 58,
  DB_SELECTED_CUP = 72, DB_SELECTED_EVENT = 73, DB_UNLOCK_REQUIRED = 98, DB_DECAL_SPECIFIC = 122
};

class BaseFlashDataBase {
 public:
  static const char* const DB_LABELS[DB_LABEL_COUNT];
  static const char* const STRINGDATA[DB_STRINGDATA_COUNT];
  static const char* const SETGDTITLE_ELEMENTS[DB_SET_TITLE_COUNT];
  static const char* const GETGDTITLE_ELEMENTS[DB_GET_TITLE_COUNT];

  // The player of the movie that shows a Flash file (through the Flash manager's plane
  // of the file), null when none is loaded; WriteToDBVector makes its arrays there.
  typedef swfcore::player* (*FlashFilePlayer)(int flashFile);
  static void SetFlashFilePlayer(FlashFilePlayer lookup);

  void InitDB();
  // Labels outside 0-122 are ignored by writes and read as absent.
  template <class T>
  void WriteToDB(int label, T value);
  // A new Array of the elements in the file's movie's player; false (nothing stored)
  // when the file has no loaded movie.
  template <class T>
  bool WriteToDBVector(int label, const std::vector<T>* values, int flashFile);
  double ReadFromDBDouble(int label) const;
  bool ReadFromDBBool(int label) const;
  const char* ReadFromDBString(int label) const;
  // The label as an unsigned 32-bit colour: red bits 16-23 (the int form: every bit
  // above 15), green 8-15, blue 0-7. Negative and NaN give 0, above 2^32 - 1 0xFFFFFFFF.
  template <class T>
  void ReadFromDBColor(int label, T& red, T& green, T& blue) const;
  int GetDataID(int label) const;
  static int GetGDElementID(const char* title);
  bool WriteToDBFromFlash(const char* title, swfcore::FlashFXData& data);
  bool ReadFromDBFromFlash(const char* title, swfcore::FlashFXData& data);
  // The value itself (tests, the natives).
  const swfcore::as_value& Value(int label) const;

 protected:
  swfcore::as_value m_values[DB_LABEL_COUNT];
};

class FlashDataBase : public Singleton<FlashDataBase>, public BaseFlashDataBase {
 public:
  FlashDataBase();
  ~FlashDataBase() override;
  // The HUD's labels before a race: numbers -1, texts empty; 21 and 22 keep their values.
  void FlashDBResetHud();
};
