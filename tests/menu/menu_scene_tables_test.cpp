// The menu cameras and their moves, the tappable scene objects and the race types.
#include <gtest/gtest.h>

#include <string>

#include "menu/CameraInfo.h"
#include "menu/MenuData.h"
#include "menu/RaceTypeInfo.h"
#include "menu/SelectableObjects.h"

namespace {

// The tests compare the camera, tappable-object and race-type tables with values written out here,
// so a changed row fails under its own index. Text turns a null string into "-", which lets
// optional names be compared as strings and keeps null distinct from empty. MoveBetweenMenus joins
// two tables: menu numbers give camera rows, and the destination row is asked for the move that
// starts at the source row.
std::string Text(const char* s) { return s ? s : "-"; }

TEST(MenuCameras, EveryRowHoldsItsSetUp) {
  struct Row {
    int type;
    const char *node, *anim, *up;
    bool flag;
    // Camera row numbers joined by a move. They are set only in the rows of type -2 and stay 0
    // elsewhere.
    int from, to;
  };
  const char* C = "camera02_node";
  const char* U = "Camera02_UpNode";
  // The next two texts fill the node and animation columns of rows 13 and 14 and are compared
  // literally; no script runs here.
  const char* SC = "getCSCamFromScript";
  const char* SA = "getCSAnimFromScript";
  // The position in this list is the camera row number, which menus and moves refer to, so a row
  // inserted in the middle shifts every later reference. If the count grows without a new entry
  // here, the extra row is zero-filled and matches only an empty row.
  const Row rows[CAMERA_INFO_COUNT] = {
      {0, nullptr, nullptr, nullptr, false, 0, 0},
      {1, C, "camera02_idle01", U, false, 0, 0},
      {1, C, "camera02_idle02", U, true, 0, 0},
      {1, C, "camera02_idle03", U, true, 0, 0},
      {1, C, "camera02_idle04", U, true, 0, 0},
      {1, C, "camera02_idle07", U, true, 0, 0},
      {1, C, "camera02_idle08", U, true, 0, 0},
      {1, C, "camera02_idle10", U, true, 0, 0},
      {1, C, "camera02_idle12", U, true, 0, 0},
      {1, C, "camera02_idle14", U, true, 0, 0},
      {2, "CameraNewGarage_UpNode", nullptr, nullptr, false, 0, 0},
      {3, nullptr, nullptr, nullptr, false, 0, 0},
      {6, nullptr, nullptr, nullptr, false, 0, 0},
      {1, SC, SA, nullptr, false, 0, 0},
      {1, SC, SA, nullptr, false, 0, 0},
      {9, "PreviewCam_node", "trackpreview", nullptr, false, 0, 0},
      {-2, C, "camera02_anim01", U, false, 1, 2},
      {-2, C, "camera02_anim02", U, false, 2, 3},
      {-2, C, "camera02_anim06", U, false, 2, 5},
      {-2, C, "camera02_anim18", U, false, 2, 8},
      {-2, C, "camera02_anim16", U, false, 2, 6},
      {-2, C, "camera02_anim05", U, false, 3, 2},
      {-2, C, "camera02_anim03", U, false, 3, 4},
      {-2, C, "camera02_anim04", U, false, 4, 3},
      {-2, C, "camera02_anim15", U, false, 5, 2},
      {-2, C, "camera02_anim19", U, false, 8, 2},
      {-2, C, "camera02_anim17", U, false, 6, 2},
      {-2, C, "camera02_anim07", U, false, 5, 6},
      {-2, C, "camera02_anim08", U, false, 6, 5},
      {-2, C, "camera02_anim09", U, false, 5, 7},
      {-2, C, "camera02_anim10", U, false, 7, 5},
      {-2, C, "camera02_anim11", U, false, 5, 8},
      {-2, C, "camera02_anim12", U, false, 8, 5},
      {-2, C, "camera02_anim13", U, false, 5, 9},
      {-2, C, "camera02_anim14", U, false, 9, 5},
  };
  for (int i = 0; i < CAMERA_INFO_COUNT; ++i) {
    const sCameraInfo& got = aCamInfoData[i];
    const Row& want = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(got.camType, want.type);
    EXPECT_EQ(Text(got.nodeName), Text(want.node));
    EXPECT_EQ(Text(got.animName), Text(want.anim));
    EXPECT_EQ(Text(got.upNodeName), Text(want.up));
    EXPECT_EQ(got.setUpFlag, want.flag);
    EXPECT_EQ(got.fromRow, want.from);
    EXPECT_EQ(got.toRow, want.to);
  }
}

// The move that plays between two menus, as the camera finds it: from the previous
// menu's camera row into the new menu's.
const sCameraInfo* MoveBetweenMenus(int from, int to) {
  // Both menu numbers index the table directly, so they must lie between 0 and MENU_COUNT - 1.
  const int row = aMenuData[to].cameraRow;
  // Row 0 stands for no camera, so such a menu has no move leading into it.
  if (row < 1) return nullptr;
  return aCamInfoData[row].GetTransition(aMenuData[from].cameraRow);
}

TEST(MenuCameras, TheMoveBetweenTwoMenusIsTheFirstMatchingTransition) {
  const sCameraInfo* in = MoveBetweenMenus(5, 7);
  ASSERT_NE(in, nullptr);
  // Menu 5 uses camera row 2 and menu 7 row 3, and row 17 is the one holding 2 to 3. Comparing
  // addresses pins the row itself, not just equal contents. The way back, 3 to 2, is a separate
  // entry, row 21.
  EXPECT_EQ(in, &aCamInfoData[17]);
  EXPECT_STREQ(in->animName, "camera02_anim02");
  const sCameraInfo* back = MoveBetweenMenus(7, 5);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, &aCamInfoData[21]);
  EXPECT_STREQ(back->animName, "camera02_anim05");

  EXPECT_EQ(MoveBetweenMenus(4, 7), nullptr) << "no move from row 1 to row 3: row 3 is used as it is";
  EXPECT_EQ(MoveBetweenMenus(4, 35), nullptr) << "a menu without a camera row";
  EXPECT_EQ(MoveBetweenMenus(5, 6), nullptr) << "row 2 from row 2";
  EXPECT_EQ(MoveBetweenMenus(3, 5), &aCamInfoData[16]) << "the passage into the main menu";
  EXPECT_EQ(aCamInfoData[16].GetTransition(1), nullptr) << "no move leads to a move";
  // Rows that are not moves also hold 0 and 0 in their from and to columns, so a search by those
  // numbers alone would match here.
  EXPECT_EQ(aCamInfoData[0].GetTransition(0), nullptr);
}

TEST(SelectableObjects, EachConfigurationMakesItsNodesTappable) {
  auto nodes = [](int config) {
    std::string names;
    for (int slot = 0; slot < SO_CONFIG_SLOTS; ++slot) {
      const int object = aSOConfigData[config][slot];
      // Object 0 marks an empty slot. It has to be skipped because object row 0 has a null name,
      // which must not reach std::string. Names are joined in slot order, so the expected strings
      // pin the order too.
      if (object != 0) names += std::string(aSelectableObjData[object].nodeName) + ";";
    }
    return names;
  };
  EXPECT_EQ(nodes(0), "");
  EXPECT_EQ(nodes(1), "SelectableMenuCar;");
  EXPECT_EQ(nodes(2), "Modern_GlassTopTable_node;Console_node;MenuFlashScreenConsole_node;");

  EXPECT_EQ(aSelectableObjData[0].nodeName, nullptr);
  EXPECT_EQ(aSelectableObjData[0].callback, nullptr);
  EXPECT_STREQ(aSelectableObjData[1].lowResMarker, "LowRes");
  // Row 0 is the empty object with no callback, so the calls start at row 1.
  for (int row = 1; row < SELECTABLE_OBJECT_COUNT; ++row) {
    if (row > 1) {
      EXPECT_EQ(aSelectableObjData[row].lowResMarker, nullptr) << row;
    }
    // A wrong or null callback ends the test here, before it is called below.
    ASSERT_EQ(aSelectableObjData[row].callback, &sOnTouchEventCallbackList::OnClickLog) << row;
    const TouchEvent tap = {TOUCH_EVENT_RELEASE, 10, 20, 0};
    EXPECT_FALSE(aSelectableObjData[row].callback(tap, &aSelectableObjData[row])) << "a tap is logged, not taken";
  }
}

TEST(RaceTypes, EachTypeHasItsPanelsAndOutro) {
  // The expected rows use the game's own struct, so the brace order follows its declaration;
  // moving a field there changes the meaning of these numbers. Type 3 has differing flags, which
  // shows that neither can be derived from the other.
  const sRaceTypeInfo rows[RACE_TYPE_COUNT] = {
      {true, true, 1, 2},   {true, true, 1, 4},   {false, false, 3, 2}, {false, true, 1, 2},  {false, false, 7, 2},
      {false, false, 6, 3}, {false, false, 0, 0}, {false, false, 0, 0}, {false, false, 5, 3}, {false, false, 8, 3},
  };
  for (int type = 0; type < RACE_TYPE_COUNT; ++type) {
    SCOPED_TRACE("race type " + std::to_string(type));
    EXPECT_EQ(aRaceTypeInfoData[type].showPart40, rows[type].showPart40);
    EXPECT_EQ(aRaceTypeInfoData[type].winOutro, rows[type].winOutro);
    EXPECT_EQ(aRaceTypeInfoData[type].hudPanel1, rows[type].hudPanel1);
    EXPECT_EQ(aRaceTypeInfoData[type].hudPanel2, rows[type].hudPanel2);
  }
}

}  // namespace
