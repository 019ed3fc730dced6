// The menu table and its registry as the shell reads them: which state and page a menu
// runs, its scene file and parameter string, its race kind and lock byte, and the making
// and freeing of the registry's states and pages. The default answers from the game's own
// table and registry (menu/MenuData.h); a test installs rows, states and pages of its own:
//
//   MenuTable::Install(&rows);                       // tests: menus of their own
//   MenuTable::Current().aMenuData(menu, 1);         // the state row of a menu
//   MenuTable::Install(nullptr);                     // back to the game's own table
//
// Render thread only.
#pragma once

#include "platform/hub/GameTypes.h"

class MenuTable {
 public:
  virtual ~MenuTable() {}

  // The installed table, or the game's own when none is.
  static MenuTable& Current();
  static void Install(MenuTable* table);

  // Integer columns: 0 race kind, 1 state row, 2 page row, 4 camera row, 5 Flash
  // configuration row, 6 selectable objects row, 8 lock byte.
  virtual int aMenuData(int menu, int column);
  // Text columns: 3 the scene file name, 7 the parameter string (null when none).
  virtual const char* aMenuDataText(int menu, int column);
  virtual BaseState* aStateInfoData(int row);
  virtual bool aStateInfoPush(int row);
  virtual GP_Base* aGameplayInfoData(int row);
  // The registry's states and pages are made, and freed.
  virtual void MenuDataInit();
  virtual void MenuDataRelease();
};
