// The front end's natives called by movies with arguments from outside: the input is
// assembled into an action list that calls registered natives by name, run on a stage
// clip while the main-menu state is current in menu 5, 7 or 11, or while a race state is
// (where every native must leave the game alone). The game runs on the null driver over
// the sample menu movies and career tables.
//
// Input: a context byte (menu 5, 7, 11 or the race state), then calls, each a row byte
// (index into the registration table), an argument count byte (% 6) and the arguments
// (kind byte, then its payload: a byte, an 8-byte number or a text of a length byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInputReader.h"
#include "IDevice.h"
#include "SCreationParameters.h"
#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "io/IFileSystem.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "support/ActionAssembler.h"
#include "support/CarSceneWriter.h"
#include "support/CareerSample.h"
#include "support/MenuSamples.h"
#include "support/SwfWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::PushValue;

namespace {

const int kMenus[] = {5, 7, 11};

// Stands for the race's state: another state than the main menu's is current.
class RaceStandIn : public BaseState {
 public:
  const char* GetName() override { return "GS_Race"; }
};

kestrtest::TempDataFolder& Folder() {
  static kestrtest::TempDataFolder folder;
  return folder;
}

GS_MenuMain* SetUpOnce() {
  static GS_MenuMain* menu = nullptr;
  if (menu) return menu;
  kestrtest::writeMenuSamples(Folder().path());
  kestrtest::writeCareerSample(Folder().path());
  kestrtest::writeSampleCarFiles(Folder().path(), "Tesla_Roadster_2010");
  kestrtest::writeSampleCarFiles(Folder().path(), "AstonMartin_DBSVolante_2010");
  Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
    p.driverType = strova::video::EDT_NULL;
    p.windowSize = strova::core::dimension2d<int>(480, 320);
  });
  Game::CreateGame();
  GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(Folder().path().c_str());
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  Game::GetEventMgr()->Init();
  Game::GetCareerMgr()->Init();
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInit();
  StateStack* stack = Game::GetStateStack();
  stack->m_currentMenu = eMenus(5);
  menu = new GS_MenuMain();  // kept for the process: it registers the natives
  stack->PushState(menu);  // loads the garage scene's car and the carousel order
  if (Game::GetCurrentState() != menu) std::abort();
  // At exit, before the loader's cache goes with the other statics: its cars are deleted.
  std::atexit([] {
    raceCarLoadingFunctor.manage(menu->m_pCurrentCar);
    menu->m_pCurrentCar = nullptr;
    raceCarLoadingFunctor.clear();
  });
  return menu;
}

const std::vector<unsigned char>& StageMovie() {
  static const std::vector<unsigned char> s_bytes = [] {
    std::vector<kestrtest::SwfTag> tags;
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    kestrtest::SwfHeader header;
    header.frameCount = 1;
    return kestrtest::writeSwfFile(header, tags, false);
  }();
  return s_bytes;
}

PushValue Argument(FuzzInputReader& in) {
  switch (in.byte() % 7) {
    case 0: return PushValue::undefined();
    case 1: return PushValue::null();
    case 2: return PushValue::boolean(in.byte() & 1);
    case 3: return PushValue::integer(static_cast<int8_t>(in.byte()));
    case 4: return PushValue::number(in.number());
    case 5: return PushValue::string(std::to_string(static_cast<int8_t>(in.byte())));
    default: return PushValue::string(in.text());
  }
}

std::vector<unsigned char> Calls(FuzzInputReader& in) {
  kestrtest::ActionAssembler a;
  for (int call = 0; call < 16 && in.more(); ++call) {
    const char* name = FrontEndNativeName(in.byte() % FrontEndNativeCount());
    const int count = in.byte() % 6;
    std::vector<PushValue> args;
    for (int i = 0; i < count; ++i) args.push_back(Argument(in));
    std::vector<PushValue> pushed(args.rbegin(), args.rend());  // the first argument on top
    pushed.push_back(PushValue::integer(count));
    pushed.push_back(PushValue::string(name));
    a.push(pushed);
    a.op(0x3D);  // CallFunction
    a.op(0x17);  // Pop
  }
  return a.bytes(true);
}

void Run(const std::vector<unsigned char>& code) {
  static player* s_player = [] {
    standard_method_map_init();
    return fuzz_player();
  }();
  ensure_loaders_registered();
  const std::vector<unsigned char>& bytes = StageMovie();
  {
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(s_player, 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    smart_ptr<root> stage(m->create_instance());
    sprite_instance* clip = stage ? cast_to<sprite_instance>(stage->get_root_movie()) : nullptr;
    if (clip) {
      action_buffer block;
      for (unsigned char b : code) block.bytes().append(b);
      block.execute(clip->get_environment());
      clip->get_environment()->m_stack.resize(0);
      clip->clear_display_objects();
    }
    stage = nullptr;
    m = nullptr;
  }
  s_player->clear_unused_instances();
  s_player->set_as_garbage();
  s_player->clear_garbage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  GS_MenuMain* menu = SetUpOnce();
  static RaceStandIn s_race;
  StateStack* stack = Game::GetStateStack();
  FuzzInputReader in(data, size);
  const int context = in.byte() % 4;
  const bool race = context == 3;
  stack->m_currentMenu = eMenus(race ? 24 : kMenus[context]);
  if (race) stack->PushState(&s_race);
  set_action_budget(20000);
  Run(Calls(in));
  set_action_budget(-1);
  if (race) stack->PopState(false);
  if (Game::GetCurrentState() != menu) std::abort();
  (void)menu;
  return 0;
}
