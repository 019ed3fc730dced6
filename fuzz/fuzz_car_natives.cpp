// The front end's natives of the cars, tuning, sponsors, login, keyboard, device and the
// music library called with arguments from outside, on the main-menu state over the
// sample menu movies, with the keyboard's edit stepped between calls on a clock that the
// input moves forward.
//
// Input: records of (native pick, argument count 0-4, the arguments, a clock step); an
// argument is a kind byte then its bytes: undefined, null, true, false, a number (8
// bytes), a text (a length byte and the bytes), an empty array, an empty object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInputReader.h"
#include "IDevice.h"
#include "SCreationParameters.h"
#include "game/career/CarManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "io/IFileSystem.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/MenuSamples.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/call_method.h"

namespace {

uint64_t s_micros = 1000000;
uint64_t FuzzClock() { return s_micros; }

kestrtest::TempDataFolder& Folder() {
  static kestrtest::TempDataFolder folder;
  return folder;
}

struct Hub {
  GS_MenuMain* menu = nullptr;
  swfcore::player* player = nullptr;
  std::vector<int> rows;  // the natives fuzzed: this part's, from the acceleration title on
  int sorted[1] = {0};
};

Hub& SetUpOnce() {
  static Hub hub;
  if (hub.menu) return hub;
  kestrtest::writeMenuSamples(Folder().path());
  SetDataFolderOverride(Folder().path().c_str());
  Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
    p.driverType = strova::video::EDT_NULL;
    p.windowSize = strova::core::dimension2d<int>(480, 320);
  });
  Game::CreateGame();
  GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(Folder().path().c_str());
  SetFrontEndWallClock(FuzzClock);
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  Game::GetTuningManager()->IUL_Init();
  Game::GetTuningManager()->UnlockAll();
  Game::GetDecalsManager()->IUL_Init();
  Game::GetSponsorMng()->IUL_Init();
  Game::GetSponsorMng()->UnlockAll();
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  profiles->GetCurrentProfile()->Init(false);
  T_SWFManager* swf = Game::GetSWFMgr();
  swf->SWFInit();
  hub.menu = new GS_MenuMain();
  Game::GetStateStack()->PushState(hub.menu);
  hub.menu->m_sortedCars = hub.sorted;
  hub.menu->m_carCount = 1;
  hub.menu->m_selectedPos = 0;
  // A menu that shows the multiplayer movie, for the keyboard's calls.
  for (int m = 0; m < 42; ++m) {
    Game::GetStateStack()->m_currentMenu = eMenus(m);
    swf->SWFUnLoad(false);
    swf->SWFLoad();
    swf->SWFManageFlashState(false, false);
    if (swf->GetFxByByFlashFile(4)) break;
  }
  FlashFXHandler* movie = swf->GetFxByByFlashFile(4);
  hub.player = movie ? movie->GetPlayer() : nullptr;
  bool ours = false;
  for (int row = 0; row < FrontEndNativeCount(); ++row) {
    const std::string name = FrontEndNativeName(row);
    ours = ours || name == "GetAccelerationTitle";
    // Leaving the application is not for a fuzzer.
    if (ours && name != "ExitApplication") hub.rows.push_back(row);
  }
  return hub;
}

swfcore::as_value Argument(FuzzInputReader& in, swfcore::player* p) {
  switch (in.byte() % 8) {
    case 0: return swfcore::as_value();
    case 1: return swfcore::as_value(static_cast<swfcore::as_object*>(nullptr));
    case 2: return swfcore::as_value(true);
    case 3: return swfcore::as_value(false);
    case 4: return swfcore::as_value(in.number());
    case 5: return swfcore::as_value(in.text().c_str());
    case 6: return swfcore::as_value(new (swf::MEMHINT_DEFAULT) swfcore::as_array(p));
    default: return swfcore::as_value(new (swf::MEMHINT_DEFAULT) swfcore::as_object(p));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Hub& hub = SetUpOnce();
  if (!hub.player || hub.rows.empty()) return 0;
  FuzzInputReader in(data, size);
  swfcore::as_environment env(hub.player);
  for (int call = 0; call < 64 && in.more(); ++call) {
    const int row = hub.rows[in.byte() % hub.rows.size()];
    const int nargs = in.byte() % 5;
    std::vector<swfcore::as_value> args;
    for (int i = 0; i < nargs; ++i) args.push_back(Argument(in, hub.player));
    for (int i = nargs - 1; i >= 0; --i) env.push(args[static_cast<size_t>(i)]);
    swfcore::as_value result;
    swfcore::fn_call fn(&result, nullptr, nullptr, &env, nargs, env.get_top_index(), FrontEndNativeName(row));
    FrontEndNative(row)(fn);
    env.m_stack.resize(0);
    s_micros += static_cast<uint64_t>(in.byte()) * 20000;
    hub.menu->UpdateTextEntry();
  }
  return 0;
}
