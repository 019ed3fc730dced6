#include "platform/hub/HubSeams.h"

namespace seam {

int MenuData::aMenuData(int, int) { return 0; }

const char* MenuData::aMenuDataText(int, int column) { return column == 3 ? "NO_LOADED_SCENE" : ""; }

BaseState* MenuData::aStateInfoData(int) { return nullptr; }

bool MenuData::aStateInfoPush(int) { return false; }

GP_Base* MenuData::aGameplayInfoData(int) { return nullptr; }

// Each neighbour: the installed implementation, else a neutral one.
#define KESTR_SEAM(Type, getter, setter)            \
  namespace {                                       \
  Type* s_installed##Type = nullptr;                \
  }                                                 \
  Type& getter() {                                  \
    static Type neutral;                            \
    return s_installed##Type ? *s_installed##Type : neutral; \
  }                                                 \
  void setter(Type* seam) { s_installed##Type = seam; }

KESTR_SEAM(MenuData, Menus, SetMenus)
KESTR_SEAM(SWFManager, SWF, SetSWFManager)
KESTR_SEAM(VivozuVE, Movie, SetMovie)
KESTR_SEAM(Loading, LoadingScreen, SetLoading)
KESTR_SEAM(Scene, Scenes, SetScenes)
KESTR_SEAM(SceneManager, SceneMgr, SetSceneManager)
KESTR_SEAM(VideoDriver, Video, SetVideo)
KESTR_SEAM(GuiFont, Font, SetFont)
KESTR_SEAM(Fade, Fades, SetFades)
KESTR_SEAM(Sound, Sounds, SetSounds)
KESTR_SEAM(FlashDataBase, FlashDB, SetFlashDB)
KESTR_SEAM(EventManager, Events, SetEvents)
KESTR_SEAM(StringManager, Strings, SetStrings)
KESTR_SEAM(Profile, Profiles, SetProfiles)
KESTR_SEAM(Race, Races, SetRaces)
KESTR_SEAM(FileSystem, Files, SetFiles)
KESTR_SEAM(CarManager, Cars, SetCars)
KESTR_SEAM(App, Application, SetApplication)

#undef KESTR_SEAM

void ResetAll() {
  SetMenus(nullptr);
  SetSWFManager(nullptr);
  SetMovie(nullptr);
  SetLoading(nullptr);
  SetScenes(nullptr);
  SetSceneManager(nullptr);
  SetVideo(nullptr);
  SetFont(nullptr);
  SetFades(nullptr);
  SetSounds(nullptr);
  SetFlashDB(nullptr);
  SetEvents(nullptr);
  SetStrings(nullptr);
  SetProfiles(nullptr);
  SetRaces(nullptr);
  SetFiles(nullptr);
  SetCars(nullptr);
  SetApplication(nullptr);
}

}  // namespace seam
