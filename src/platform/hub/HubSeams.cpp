#include "platform/hub/HubSeams.h"

#include "menu/MenuData.h"

namespace seam {

// The menu table and the registry are the game's own; tests may install other rows.
int MenuData::aMenuData(int menu, int column) {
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

const char* MenuData::aMenuDataText(int menu, int column) {
  const sMenuData& row = GetMenuData(menu);
  return column == 3 ? row.sceneFile : column == 7 ? row.param : nullptr;
}

BaseState* MenuData::aStateInfoData(int row) { return GetStateInfoState(row); }

bool MenuData::aStateInfoPush(int row) { return GetStateInfoPush(row); }

GP_Base* MenuData::aGameplayInfoData(int row) { return GetGameplayInfo(row); }

void MenuData::MenuDataInit() { sMenuData::MenuDataInit(); }

void MenuData::MenuDataRelease() { sMenuData::MenuDataRelease(); }

// Each neighbour: the installed implementation, else a neutral one.
#define KESTR_SEAM(Type, getter, setter)                     \
  namespace {                                                \
  Type* s_installed##Type = nullptr;                         \
  }                                                          \
  Type& getter() {                                           \
    static Type neutral;                                     \
    return s_installed##Type ? *s_installed##Type : neutral; \
  }                                                          \
  void setter(Type* seam) { s_installed##Type = seam; }

KESTR_SEAM(MenuData, Menus, SetMenus)
KESTR_SEAM(SWFManager, SWF, SetSWFManager)
KESTR_SEAM(VivozuVE, Movie, SetMovie)
KESTR_SEAM(Loading, LoadingScreen, SetLoading)
KESTR_SEAM(Scene, Scenes, SetScenes)

#undef KESTR_SEAM

void ResetAll() {
  kestr::resetWaitingNeighbours();
  SetMenus(nullptr);
  SetSWFManager(nullptr);
  SetMovie(nullptr);
  SetLoading(nullptr);
  SetScenes(nullptr);
}

}  // namespace seam
