/*
 * Holds the switchboard through which the hub reaches its neighbours. Each neighbour has a getter
 * that returns the installed object or a default one, and a setter that replaces it; callers go
 * through the getter, so a replacement takes effect at their next call. The menu seam is answered
 * here too, by turning column numbers into fields of the game's menu rows. ResetAll puts all the
 * defaults back.
 */
#include "platform/hub/HubSeams.h"

#include "platform/hub/EngineGuiFont.h"

#include "menu/MenuData.h"

namespace seam {

// The menu table and the registry are the game's own; tests may install other rows.
int MenuData::aMenuData(int menu, int column) {
  // Columns 3 and 7 hold text and belong to aMenuDataText; asked for here they give 0, like an
  // unknown column.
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

// The counterpart for the text columns: 3 is the scene file, 7 the parameter, and a number column
// gives null.
const char* MenuData::aMenuDataText(int menu, int column) {
  const sMenuData& row = GetMenuData(menu);
  return column == 3 ? row.sceneFile : column == 7 ? row.param : nullptr;
}

BaseState* MenuData::aStateInfoData(int row) { return GetStateInfoState(row); }

bool MenuData::aStateInfoPush(int row) { return GetStateInfoPush(row); }

GP_Base* MenuData::aGameplayInfoData(int row) { return GetGameplayInfo(row); }

void MenuData::MenuDataInit() { sMenuData::MenuDataInit(); }

void MenuData::MenuDataRelease() { sMenuData::MenuDataRelease(); }

// The list is indexed by the enum's value, so its order must follow eHubManager. A number out of
// range gives "", never null, so the result can be joined to other text.
const char* HubManagerName(eHubManager manager) {
  static const char* const names[HM_COUNT] = {
      "T_SWFManager",   "FlashDataBase",      "RayCastManager", "ScriptManager",   "TrophyManager",
      "NavLineManager", "TrafficManager",     "CWeatherManager", "IOManager",      "ProfileManager",
      "SceneObjectManager", "CarManager",   "CMinimapManager", "RaceManager",    "SponsorMng",
      "TuningManager",  "DecalsManager",      "TrackManager",   "EventManager",    "CareerManager",
  };
  return manager >= 0 && manager < HM_COUNT ? names[manager] : "";
}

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

// The default object is made at the getter's first use without an installed one. The setter keeps
// only the pointer: the installer still owns the object and must set null before deleting it.
KESTR_SEAM(MenuData, Menus, SetMenus)
KESTR_SEAM(SWFManager, SWF, SetSWFManager)
KESTR_SEAM(VivozuVE, Movie, SetMovie)
KESTR_SEAM(Loading, LoadingScreen, SetLoading)
KESTR_SEAM(SceneManager, SceneMgr, SetSceneManager)
KESTR_SEAM(SceneNodes, Nodes, SetNodes)
// The GUI font is the engine's own unless a test installs another.
namespace {
GuiFont* s_installedGuiFont = nullptr;
}
// Written out by hand because the fallback is the engine's font, not a neutral object as in the
// macro.
GuiFont& Font() { return s_installedGuiFont ? *s_installedGuiFont : engineGuiFont(); }
void SetFont(GuiFont* seam) { s_installedGuiFont = seam; }
KESTR_SEAM(PostEffectChain, PostFX, SetPostEffects)
KESTR_SEAM(StringManager, Strings, SetStrings)
KESTR_SEAM(Profile, Profiles, SetProfiles)
KESTR_SEAM(RaceCarCounters, Counters, SetCounters)
KESTR_SEAM(Managers, HubManagers, SetManagers)
KESTR_SEAM(Network, Networks, SetNetwork)

#undef KESTR_SEAM

void ResetAll() {
  // Also clears the neighbours reported as waiting. Installed objects are let go, not deleted. A
  // newly added seam needs its setter called here, or its replacement outlives the reset.
  kestr::resetWaitingNeighbours();
  SetMenus(nullptr);
  SetSWFManager(nullptr);
  SetMovie(nullptr);
  SetLoading(nullptr);
  SetSceneManager(nullptr);
  SetNodes(nullptr);
  SetFont(nullptr);
  SetPostEffects(nullptr);
  SetStrings(nullptr);
  SetProfiles(nullptr);
  SetCounters(nullptr);
  SetManagers(nullptr);
  SetNetwork(nullptr);
}

}  // namespace seam
