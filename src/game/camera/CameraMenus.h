// The two columns of the menu table that the cameras and the scenes read for a menu: its
// race kind (0 no race, 1 race not driving, 2 racing, 3 won, 4 crash) and its camera row
// (a row of aCamInfoData, 0 none). The game's own table answers; tests give rows it does
// not hold, such as camera rows outside the camera table or moves between rows that no
// two menus pair.
//
//   const int row = CameraMenus().CameraRow(menu);
//   SetCameraMenus(&rows);     // tests; null gives the game's table back
#pragma once

class CameraMenuTable {
 public:
  virtual ~CameraMenuTable() {}
  virtual int RaceKind(int menu);
  virtual int CameraRow(int menu);
};

CameraMenuTable& CameraMenus();
void SetCameraMenus(CameraMenuTable* table);
