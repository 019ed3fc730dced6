// The Flash file, controller, object, configuration and font tables, their accessors, and
// the sample movies written for every file row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu/FlashTables.h"
#include "menu/MenuData.h"
#include "support/MenuSamples.h"

namespace {

// Row 0 means no file and has a null name, so the loop starts at 1. A new file row needs a sample
// movie of the same name, or this test fails.
TEST(FlashTables, EveryFileRowHasItsSampleMovieAndController) {
  EXPECT_EQ(aFlashFileData[0].fileName, nullptr);
  for (int row = 1; row < FLASH_FILE_COUNT; ++row) {
    const sFlashFileInfo& file = aFlashFileData[row];
    ASSERT_NE(file.fileName, nullptr) << row;
    EXPECT_STREQ(file.fileName, kestrtest::menuSampleFileName(row)) << row;
    EXPECT_GE(file.controller, 0);
    EXPECT_LT(file.controller, FLASH_CONTROLLER_COUNT);
  }
  // Two rows share one file name, so a name alone does not identify a row.
  EXPECT_STREQ(aFlashFileData[15].fileName, aFlashFileData[16].fileName);
  EXPECT_EQ(aFlashFileData[2].width, 256);
  EXPECT_EQ(aFlashFileData[4].controllerCount, 0);
  EXPECT_FALSE(aFlashFileData[21].textBuffering);
  EXPECT_STREQ(aFlashControllerData[aFlashFileData[6].controller], "main_menu_2d_movie_controller");
  EXPECT_STREQ(aFlashControllerData[aFlashFileData[8].controller], "hud_movie_clip_controller");
  EXPECT_STREQ(aFlashObjectData[8].sceneNode, "MenuFlashScreenConsole_node");
  EXPECT_EQ(aFlashObjectData[2].rayCastFlags, 3);
}

// A configuration refers to other tables by index. File 0 stands for no movie, whereas a missing
// object is -1, which is why the two lower bounds differ.
TEST(FlashTables, EveryMenusConfigurationNamesRowsThatExist) {
  for (int menu = 0; menu < MENU_COUNT; ++menu) {
    const int row = aMenuData[menu].flashConfigRow;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, FLASH_CONFIG_COUNT) << menu;
    for (int plane = 0; plane < FLASH_PLANE_COUNT; ++plane) {
      const sFlashConfig& config = aFlashConfig[row];
      EXPECT_GE(config.files[plane], 0);
      EXPECT_LT(config.files[plane], FLASH_FILE_COUNT);
      EXPECT_GE(config.objects[plane], -1);
      EXPECT_LT(config.objects[plane], FLASH_OBJECT_COUNT);
    }
  }
  for (int plane = 0; plane < FLASH_PLANE_COUNT; ++plane) {
    EXPECT_EQ(aFlashConfig[0].GetFlash(plane), nullptr);
    EXPECT_FALSE(aFlashConfig[0].IsFlashObject2D(plane));
  }
}

// Row 3 mixes all the cases: planes 0 and 1 have both a movie and an object, plane 2 lacks the
// movie and plane 3 the object. Each accessor must answer from its own column, with null, false or
// 0 for what is missing.
TEST(FlashTables, AccessorsReadTheirPlanes) {
  const sFlashConfig& mainMenu = aFlashConfig[3];
  EXPECT_STREQ(mainMenu.GetFlash(0)->fileName, "main_menu_2d_hud.swf");
  EXPECT_TRUE(mainMenu.IsFlashObject2D(0));
  EXPECT_EQ(*mainMenu.GetFlashState(0), 3);
  // The states of neighbouring planes lie side by side in memory, so the returned pointer
  // addresses the configuration's own array.
  EXPECT_EQ(mainMenu.GetFlashState(0) + 1, mainMenu.GetFlashState(1));
  EXPECT_STREQ(mainMenu.GetFlashMeshName(1), "MenuFlash_Screen_node03");
  EXPECT_EQ(mainMenu.GetRayCastFlags(1), 1);
  // Plane 2 names an object without a file; plane 3 a file without an object.
  EXPECT_EQ(mainMenu.GetFlash(2), nullptr);
  EXPECT_STREQ(mainMenu.GetFlashMeshName(2), "MenuFlashScreenTable_node");
  EXPECT_EQ(mainMenu.GetRayCastFlags(2), 3);
  EXPECT_STREQ(mainMenu.GetFlash(3)->fileName, "career_mode_menu.swf");
  EXPECT_EQ(mainMenu.GetFlashObject(3), nullptr);
  EXPECT_FALSE(mainMenu.IsFlashObject2D(3));
  EXPECT_EQ(mainMenu.GetFlashMeshName(3), nullptr);
  EXPECT_EQ(mainMenu.GetRayCastFlags(3), 0);
  EXPECT_EQ(*aFlashConfig[18].GetFlashState(0), 82);
  EXPECT_STREQ(aFlashConfig[18].GetFlash(1)->fileName, "igMenu.swf");
  // A plane outside the table gives null and not a neighbour's data, above the range as well as
  // below it.
  EXPECT_EQ(mainMenu.GetFlash(12), nullptr);
  EXPECT_EQ(mainMenu.GetFlashState(-1), nullptr);
}

// A family must match exactly, including case, and so must both style flags: with no italic row
// the lookup returns null and does not fall back to the regular face.
TEST(FlashTables, FontsByFamilyFlagsAndLanguage) {
  EXPECT_STREQ(sFontData::getFontData("Bitstream Vera Sans", true, false)->file, "Vera-Bold.ttf");
  EXPECT_STREQ(sFontData::getFontData("Bitstream Vera Sans", false, false)->file, "Vera.ttf");
  EXPECT_EQ(sFontData::getFontData("Bitstream Vera Sans", false, true), nullptr);
  EXPECT_EQ(sFontData::getFontData("bitstream vera sans", false, false), nullptr);
  EXPECT_STREQ(sFontData::getFontData("korean", false, false)->file, "NanumGothic.ttf");
  // Languages 6, 8 and 9 have fonts of their own. The others listed share one file, even the
  // unknown 42, so the default lookup still finds a font where the lookup by family would return
  // null.
  const struct {
    int language;
    const char* file;
  } cases[] = {{6, "CezanneProDB.ttf"}, {8, "wqyzenhei.ttf"}, {9, "NanumGothic.ttf"}, {7, "hemi_head_426.otf"},
               {1, "hemi_head_426.otf"}, {0, "hemi_head_426.otf"}, {42, "hemi_head_426.otf"}};
  for (const auto& c : cases) EXPECT_STREQ(sFontData::getDefaultFontData(c.language)->file, c.file) << c.language;
}

// The halving edits the shared table in place: row 3 goes from 1024 to 512 wide, while its height
// and the 256 wide row 2 stay as they are.
TEST(FlashTables, SmallScreensHalveTheWideRenderTargets) {
  HalveWideRenderTargets();
  EXPECT_EQ(aFlashFileData[3].width, 512);
  EXPECT_EQ(aFlashFileData[19].width, 512);
  EXPECT_EQ(aFlashFileData[2].width, 256);
  EXPECT_EQ(aFlashFileData[3].height, 512);
  EXPECT_STREQ(aFlashFileData[9].fileName, "loading.swf");
  EXPECT_STREQ(aFlashFileData[10].fileName, "loading2_IPAD.swf");
  EXPECT_EQ(aFlashFileData[0].fileName, nullptr);
  // Other tests read the same table, so the widths are put back. The checks above are EXPECTs,
  // which let a failing test carry on to this call.
  ResetFlashFileData();
  EXPECT_EQ(aFlashFileData[3].width, 1024);
}

}  // namespace
