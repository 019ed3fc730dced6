#include "platform/hub/HubSeams.h"

#include "platform/hub/EngineGuiFont.h"

namespace seam {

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

KESTR_SEAM(Scene, Scenes, SetScenes)
KESTR_SEAM(SceneManager, SceneMgr, SetSceneManager)
KESTR_SEAM(SceneNodes, Nodes, SetNodes)
// The GUI font is the engine's own unless a test installs another.
namespace {
GuiFont* s_installedGuiFont = nullptr;
}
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
  kestr::resetWaitingNeighbours();
  SetScenes(nullptr);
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
