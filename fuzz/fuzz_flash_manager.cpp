// A movie from outside as the file of a menu: the Flash manager loads it through SWFLoad
// (over the game's file callbacks, from a data folder of the sample menu movies), gives it
// its state, advances it with SWFUpdate and hands it touches and pad keys from the input,
// across two menu changes that keep or unload it.
//
// Input: a count byte, that many event records of six bytes (kind, x, y, pointer, key,
// a menu pick), then the movie's bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInputReader.h"
#include "IDevice.h"
#include "SCreationParameters.h"
#include "io/IFileSystem.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/MenuSamples.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/action_buffer.h"

namespace {

// Menus that name the fuzzed file (main_menu_2d_hud.swf) on screen, on no plane, hidden.
const int kMenus[] = {19, 3, 4, 6, 13, 24, 38};

kestrtest::TempDataFolder& Folder() {
  static kestrtest::TempDataFolder folder;
  return folder;
}

T_SWFManager* SetUpOnce() {
  static T_SWFManager* manager = nullptr;
  if (manager) return manager;
  kestrtest::writeMenuSamples(Folder().path());
  Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
    p.driverType = strova::video::EDT_NULL;
    p.windowSize = strova::core::dimension2d<int>(480, 320);
  });
  Game::CreateGame();
  GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(Folder().path().c_str());
  manager = Game::GetSWFMgr();
  manager->SWFInit();
  return manager;
}

void Enter(T_SWFManager* manager, int menu) {
  Game::GetStateStack()->m_currentMenu = eMenus(menu);
  manager->SWFUnLoad(false);
  manager->SWFLoad();
  manager->SWFManageFlashState(false, false);
}

void Play(T_SWFManager* manager, FuzzInputReader& in, int records) {
  for (int i = 0; i < records; ++i) {
    const int kind = in.byte() % 4;
    const int x = static_cast<int>(in.byte()) * 2 - 20, y = static_cast<int>(in.byte()) * 2 - 20;
    const int pointer = in.byte() % 6;
    const int key = in.byte();
    in.byte();
    if (kind == 3) {
      manager->SWFDispatchKeyEvent((key & 1) != 0, 0);
    } else {
      manager->SWFDispatchTouchEvent(eTouchEvents(kind), x, y, pointer);
    }
    manager->SWFUpdate(34);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  T_SWFManager* manager = SetUpOnce();
  swfcore::set_action_budget(20000);  // the movie's scripts may loop for ever
  FuzzInputReader in(data, size);
  const int records = in.byte() % 32;
  const size_t header = 1 + static_cast<size_t>(records) * 6;  // the events stop where the movie starts
  const std::vector<unsigned char> movie(data + (header < size ? header : size), data + size);
  Folder().write("main_menu_2d_hud.swf", movie);
  manager->SWFUnLoad(true);
  const int first = kMenus[(size ? data[size - 1] : 0) % 7];
  const int second = kMenus[(size > 1 ? data[size - 2] : 0) % 7];
  Enter(manager, first);
  Play(manager, in, records / 2);
  manager->ClearTouch();
  Enter(manager, second);
  Play(manager, in, records - records / 2);
  return 0;
}
