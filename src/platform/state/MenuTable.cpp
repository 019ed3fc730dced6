/*
 * Answers menu questions by column number from the rows of GetMenuData and passes registry calls
 * straight on, with Current choosing between an installed table and the built-in one.
 */
#include "platform/state/MenuTable.h"

#include "menu/MenuData.h"

namespace {

MenuTable* s_installed = nullptr;

}  // namespace

MenuTable& MenuTable::Current() {
  static MenuTable game;
  return s_installed ? *s_installed : game;
}

void MenuTable::Install(MenuTable* table) { s_installed = table; }

// Columns 3 and 7 hold text, so they give 0 here like an unknown column.
int MenuTable::aMenuData(int menu, int column) {
  const sMenuData& row = GetMenuData(menu);
  switch (column) {
    case 0: return row.racePhase;
    case 1: return row.state;
    case 2: return row.page;
    case 4: return row.cameraRow;
    case 5: return row.flashConfigRow;
    case 6: return row.selectableConfigRow;
    case 8: return row.locked ? 1 : 0;
    default: return 0;
  }
}

// A null answer can mean a column that is not text as well as a row without a parameter.
const char* MenuTable::aMenuDataText(int menu, int column) {
  const sMenuData& row = GetMenuData(menu);
  return column == 3 ? row.sceneFile : column == 7 ? row.param : nullptr;
}

BaseState* MenuTable::aStateInfoData(int row) { return GetStateInfoState(row); }

bool MenuTable::aStateInfoPush(int row) { return GetStateInfoPush(row); }

GP_Base* MenuTable::aGameplayInfoData(int row) { return GetGameplayInfo(row); }

void MenuTable::MenuDataInit() { sMenuData::MenuDataInit(); }

void MenuTable::MenuDataRelease() { sMenuData::MenuDataRelease(); }
