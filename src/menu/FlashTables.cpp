/*
 * Describes which Flash files a menu screen shows, on which planes, in which state and on which
 * scene object. A configuration stores only row numbers, and its methods turn them into pointers
 * to the file and object tables, or null where a plane has none. The file table exists twice: a
 * constant master and a writable working copy that starts from it, can have its wide targets
 * halved, and can be restored. Fonts are a separate table searched by name and style or picked by
 * language.
 */
#include "menu/FlashTables.h"

#include <cstring>
#include <initializer_list>

namespace {

// Row numbers are what the configurations refer to, so the order matters; row 0 stands for no
// file. End_Race_Single.swf fills rows 15 and 16, which separate configurations use.
const sFlashFileInfo kFlashFileData[FLASH_FILE_COUNT] = {
    {nullptr, 0, 0, 0, 0, false},
    {"splash_screen.swf", 16, 16, 1, 0, true},
    {"main_menu.swf", 256, 256, 1, 1, true},
    {"career_mode_menu.swf", 1024, 512, 1, 5, true},
    {"menu_multiplayer.swf", 1024, 512, 0, 5, false},
    {"quickrace.swf", 1024, 512, 1, 5, false},
    {"main_menu_2d_hud.swf", 16, 16, 1, 2, true},
    {"car_selection.swf", 16, 16, 1, 5, true},
    {"hud.swf", 16, 16, 1, 4, true},
    {"loading.swf", 16, 16, 0, 0, true},
    {"loading2_IPAD.swf", 16, 16, 0, 0, true},
    {"igMenu.swf", 16, 16, 0, 0, false},
    {"result_screen.swf", 16, 16, 1, 0, true},
    {"End_Race_Multi.swf", 16, 16, 1, 0, false},
    {"unlocks_screen.swf", 16, 16, 1, 0, true},
    {"End_Race_Single.swf", 16, 16, 1, 0, true},
    {"End_Race_Single.swf", 16, 16, 1, 0, true},
    {"all_tunning_menu.swf", 16, 16, 1, 0, true},
    {"tuning_shop.swf", 16, 16, 1, 0, true},
    {"main_menu_option.swf", 1024, 512, 1, 0, true},
    {"First_Language.swf", 16, 16, 1, 0, true},
    {"info_menu.swf", 16, 16, 1, 0, false},
};

// A configuration from its listed planes (plane, file, state, object); the others hold 0.
struct Plane {
  int plane, file, state, object;
};

// Starting from an all-zero config gives unlisted planes file 0 and object 0, so they report no
// file, no object and not 2D. The plane number is used as an index unchecked and must be below
// FLASH_PLANE_COUNT.
constexpr sFlashConfig Config(std::initializer_list<Plane> planes) {
  sFlashConfig config = {};
  for (const Plane& p : planes) {
    config.files[p.plane] = p.file;
    config.states[p.plane] = p.state;
    config.objects[p.plane] = p.object;
  }
  return config;
}

bool InPlanes(int plane) { return plane >= 0 && plane < FLASH_PLANE_COUNT; }

}  // namespace

sFlashFileInfo aFlashFileData[FLASH_FILE_COUNT] = {};

namespace {
// The file table starts as compiled in, before any code of the program runs.
struct FileTableInit {
  FileTableInit() { ResetFlashFileData(); }
} s_fileTableInit;
}  // namespace

const char* const aFlashControllerData[FLASH_CONTROLLER_COUNT] = {
    "_root", "main_menu_movie_controller", "main_menu_2d_movie_controller",
    "select_vehicle_car_info_movie_clip_controller", "hud_movie_clip_controller", "table_stack_movieClipController"};

const sFlashObjectData aFlashObjectData[FLASH_OBJECT_COUNT] = {
    {nullptr, 0},
    {"MenuFlash_Screen_node03", 1},
    {"MenuOfficeDesk_Screen_node", 3},
    {"MenuFlash_Screen_node02", 1},
    {"MenuFlash_Screen_node", 0},
    {"Garage_DisplayMenuWall_node", 0},
    {"MenuFlash_TVBaseScreen_node", 3},
    {"MenuFlashScreenTable_node", 3},
    {"MenuFlashScreenConsole_node", 0},
    {"MenuFlashScreenSound_node", 0},
};

// In row 2, plane 0 shows file 6, main_menu_2d_hud.swf, in state 3 as 2D, because its object is
// -1. Plane 1 puts file 2, main_menu.swf, on object 1, MenuFlash_Screen_node03. Plane 2 has an
// object but no file, so GetFlash gives null there while GetFlashMeshName still gives a name.
const sFlashConfig aFlashConfig[FLASH_CONFIG_COUNT] = {
    Config({}),
    Config({{0, 1, 0, -1}, {1, 6, 0, 0}}),
    Config({{0, 6, 3, -1}, {1, 2, 0, 1}, {2, 0, 0, 2}}),
    Config({{0, 6, 3, -1}, {1, 2, 0, 1}, {2, 0, 0, 7}, {3, 3, 0, 0}, {4, 5, 0, 0}, {5, 19, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 0, 0, 1}, {2, 3, 0, 2}, {3, 7, 0, 0}}),
    Config({{0, 0, 0, -1}, {1, 0, 0, 1}, {2, 4, 0, 2}, {3, 6, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 0, 0, 1}, {2, 5, 0, 2}, {3, 7, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 0, 0, 1}, {2, 7, 1, 2}}),
    Config({{0, 6, 2, -1}, {1, 0, 0, 1}, {2, 0, 0, 2}, {3, 17, 0, 0}, {4, 7, 0, 0}, {5, 18, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 17, 0, -1}, {2, 0, 0, 1}, {3, 0, 0, 2}, {4, 7, 0, 0}, {5, 18, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 18, 0, -1}, {2, 0, 0, 1}, {3, 0, 0, 2}, {4, 17, 0, 0}, {5, 7, 0, 0}}),
    Config({{0, 6, 2, -1}, {1, 7, 0, -1}, {2, 17, 0, 0}, {3, 4, 0, 0}, {4, 18, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 17, 0, -1}, {2, 7, 0, -1}, {3, 4, 0, 0}, {4, 18, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 18, 0, -1}, {2, 7, 0, -1}, {3, 4, 0, 0}}),
    Config({{0, 6, 0, -1}, {1, 0, 0, 1}, {2, 19, 0, 7}}),
    Config({{0, 6, 1, -1}}),
    Config({{0, 6, 8, -1}}),
    Config({{0, 6, 0, -1}}),
    Config({{0, 8, 82, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 82, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 82, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 1, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 0, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 80, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 81, -1}, {1, 11, 0, -1}}),
    Config({{0, 8, 83, -1}, {1, 11, 0, -1}}),
    Config({{0, 12, 0, -1}}),
    Config({{0, 13, 0, -1}}),
    Config({{0, 14, 0, -1}}),
    Config({{0, 15, 0, -1}}),
    Config({{0, 16, 0, -1}}),
    Config({{0, 20, 0, -1}}),
    Config({{0, 21, 0, -1}}),
};

// getDefaultFontData picks rows 0 to 3 by position, so new fonts belong after them.
const sFontData aFontData[FONT_DATA_COUNT] = {
    {"Hemi Head FourTwentySix", "hemi_head_426.otf", false, false},
    {"japanese", "CezanneProDB.ttf", false, false},
    {"chinese", "wqyzenhei.ttf", false, false},
    {"korean", "NanumGothic.ttf", false, false},
    {"Bitstream Vera Sans", "Vera.ttf", false, false},
    {"Bitstream Vera Sans", "Vera-Bold.ttf", true, false},
};

const sFlashFileInfo* sFlashConfig::GetFlash(int plane) const {
  if (!InPlanes(plane)) return nullptr;
  const int file = files[plane];
  // The pointer leads into the working copy, so halving or resetting the table shows through
  // pointers already handed out.
  return file > 0 && file < FLASH_FILE_COUNT ? &aFlashFileData[file] : nullptr;
}

// Returns a pointer because 0 is a valid state; null is left to mean a plane out of range.
const int* sFlashConfig::GetFlashState(int plane) const { return InPlanes(plane) ? &states[plane] : nullptr; }

const sFlashObjectData* sFlashConfig::GetFlashObject(int plane) const {
  if (!InPlanes(plane)) return nullptr;
  const int object = objects[plane];
  // Both 0 (no object) and -1 (2D) give null; IsFlashObject2D tells them apart.
  return object >= 1 && object < FLASH_OBJECT_COUNT ? &aFlashObjectData[object] : nullptr;
}

const char* sFlashConfig::GetFlashMeshName(int plane) const {
  const sFlashObjectData* object = GetFlashObject(plane);
  return object ? object->sceneNode : nullptr;
}

// A result of 0 does not prove the plane has no object, since several objects have flags of 0
// themselves.
int sFlashConfig::GetRayCastFlags(int plane) const {
  const sFlashObjectData* object = GetFlashObject(plane);
  return object ? object->rayCastFlags : 0;
}

bool sFlashConfig::IsFlashObject2D(int plane) const { return InPlanes(plane) && objects[plane] == -1; }

// Name, bold and italic must all match; a missing style gives null, not the nearest face of the
// same name.
const sFontData* sFontData::getFontData(const char* name, bool bold, bool italic) {
  if (!name) return nullptr;
  for (const sFontData& font : aFontData)
    if (std::strcmp(font.name, name) == 0 && font.bold == bold && font.italic == italic) return &font;
  return nullptr;
}

const sFontData* sFontData::getDefaultFontData(int language) {
  switch (language) {
    case 6: return &aFontData[1];
    case 8: return &aFontData[2];
    case 9: return &aFontData[3];
    default: return &aFontData[0];
  }
}

// Only the width changes: 1024 by 512 becomes 512 by 512, and 256 stays. A second call without a
// reset would halve again, from 512 to 256.
void HalveWideRenderTargets() {
  for (sFlashFileInfo& file : aFlashFileData)
    if (file.width > 511) file.width /= 2;
}

// Copies every row from the constant master, which undoes any halving.
void ResetFlashFileData() {
  for (int row = 0; row < FLASH_FILE_COUNT; ++row) aFlashFileData[row] = kFlashFileData[row];
}
