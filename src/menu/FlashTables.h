// The front end's Flash tables: the movie files with their render-target sizes and
// controllers, the controllers' ActionScript paths, the 3D scene nodes that carry Flash
// screens, each menu's Flash configuration (per plane 0-11 a file, a state and a Flash
// object) and the font files of each family or language:
//
//   const sFlashConfig& config = aFlashConfig[row];        // the menu table names the row
//   if (const sFlashFileInfo* file = config.GetFlash(0)) ... file->fileName
//   const sFontData* font = sFontData::getFontData("Bitstream Vera Sans", true, false);
//
// Rows are numbered as other tables refer to them; 0 in a column that names a row means
// none. Only the render-target widths change, once, on small screens
// (HalveWideRenderTargets). Render thread only.
#pragma once

enum { FLASH_FILE_COUNT = 22, FLASH_CONTROLLER_COUNT = 6, FLASH_OBJECT_COUNT = 10, FLASH_CONFIG_COUNT = 33,
       FLASH_PLANE_COUNT = 12, FONT_DATA_COUNT = 6 };

// Rows of aFlashFileData.
enum eFlashFiles {
  FLASH_NONE = 0, FLASH_SPLASH = 1, FLASH_MAIN_MENU = 2, FLASH_CAREER = 3, FLASH_MULTIPLAYER = 4,
  FLASH_QUICKRACE = 5, FLASH_MAIN_MENU_2D_HUD = 6, FLASH_CAR_SELECTION = 7, FLASH_HUD = 8, FLASH_LOADING = 9,
  FLASH_LOADING_IPAD = 10, FLASH_IG_MENU = 11, FLASH_RESULT = 12, FLASH_END_RACE_MULTI = 13, FLASH_UNLOCKS = 14,
  FLASH_END_RACE_SINGLE = 15, FLASH_END_RACE_SINGLE_2 = 16, FLASH_ALL_TUNING = 17, FLASH_TUNING_SHOP = 18,
  FLASH_OPTIONS = 19, FLASH_FIRST_LANGUAGE = 20, FLASH_INFO = 21
};
// Rows of aFlashControllerData.
enum eFlashControllers {
  FLASH_CONTROLLER_ROOT = 0, FLASH_CONTROLLER_MAIN_MENU = 1, FLASH_CONTROLLER_MAIN_MENU_2D = 2,
  FLASH_CONTROLLER_CAR_INFO = 3, FLASH_CONTROLLER_HUD = 4, FLASH_CONTROLLER_TABLE_STACK = 5
};
// State numbers sent to a movie's controller with "useState" (99 while the camera moves).
typedef int eFlashStates;

struct sFlashFileInfo {
  const char* fileName;  // relative to the data folder; null in row 0
  int width, height;     // the render target's size when shown on a 3D mesh
  int controllerCount;   // 0 or 1: the movie receives state numbers
  int controller;        // eFlashControllers
  bool textBuffering;
};

struct sFlashObjectData {
  const char* sceneNode;  // null in row 0
  int rayCastFlags;       // 1 swap the coordinates, 2 mirror x, 4 mirror y (swap first)
};

struct sFlashConfig {
  int files[FLASH_PLANE_COUNT];    // eFlashFiles, 0 none
  int states[FLASH_PLANE_COUNT];   // eFlashStates
  int objects[FLASH_PLANE_COUNT];  // -1 on screen, 0 loaded but not shown, 1-9 aFlashObjectData

  // Plane numbers outside 0-11 answer as an empty plane.
  const sFlashFileInfo* GetFlash(int plane) const;
  // The plane's entry in the state array; the following planes' entries follow it.
  const int* GetFlashState(int plane) const;
  const sFlashObjectData* GetFlashObject(int plane) const;
  const char* GetFlashMeshName(int plane) const;
  int GetRayCastFlags(int plane) const;
  bool IsFlashObject2D(int plane) const;
};

struct sFontData {
  const char* name;  // family or language
  const char* file;  // relative to the data folder
  bool bold, italic;

  // The first row of that name (case-sensitive) and both flags; null when none.
  static const sFontData* getFontData(const char* name, bool bold, bool italic);
  // The row of a language number: 6 row 1, 8 row 2, 9 row 3, any other row 0.
  static const sFontData* getDefaultFontData(int language);
};

extern sFlashFileInfo aFlashFileData[FLASH_FILE_COUNT];
extern const char* const aFlashControllerData[FLASH_CONTROLLER_COUNT];
extern const sFlashObjectData aFlashObjectData[FLASH_OBJECT_COUNT];
extern const sFlashConfig aFlashConfig[FLASH_CONFIG_COUNT];
extern const sFontData aFontData[FONT_DATA_COUNT];

// Every row whose render-target width is above 511 gets half that width (small screens).
void HalveWideRenderTargets();
// Tests: the file table's widths as compiled in.
void ResetFlashFileData();
