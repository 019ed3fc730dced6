// The hub with the Flash manager over the sample menu movies, the main-menu state on the
// state stack with one car of a written pack selected, and the front end's natives
// registered: movies call the natives from ActionScript through probe functions the
// fixture adds, and what the natives sent back shows in the movies' _root.calls.
#pragma once

#include <string>
#include <vector>

#include "../flash/flash_manager_fixture.h"
#include "game/career/CarManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/Application.h"
#include "support/PackFileWriter.h"
#include "support/game/CarPhysicsWriter.h"

namespace nativetest {

// A probe: a root function that runs the script and records its call.
struct Probe {
  int row;
  std::string name;
  std::vector<std::string> params;
  std::string body;
};

class FrontEndNativesTest : public flashtest::FlashManagerTest {
 protected:
  // Probe functions per movie row; the fixture writes those rows again with them.
  virtual std::vector<Probe> probes() { return {}; }
  // The car's pack fields and texts (index 0 of the catalogue).
  virtual void carFields(std::vector<int32_t>& info) { (void)info; }

  void beforeInit() override {
    app = new Application();
    Application::s_pInstance = app;
    std::vector<Probe> list = probes();
    for (int row = 1; row <= 21; ++row) {
      bool touched = false;
      std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(row);
      if (!movie) continue;
      for (const Probe& p : list) {
        if (p.row != row) continue;
        movie->function(p.name, p.params, p.body);
        touched = true;
      }
      if (!touched) continue;
      const std::vector<unsigned char> bytes = movie->write(true);
      EXPECT_FALSE(bytes.empty()) << "row " << row << ": " << movie->error();
      data.write(kestrtest::menuSampleFileName(row), bytes);
    }
    std::vector<int32_t> info(92, 0);
    info[0] = 1;
    info[14] = 3;
    carFields(info);
    data.write(CarFileNames[0], kestrtest::carPackBytes(info, kestrtest::sampleRaceCar(), {"", "", "Kestrel", "GT"}, 5));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTuningManager()->IUL_Init();
    Game::GetDecalsManager()->IUL_Init();
    Game::GetSponsorMng()->IUL_Init();
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile()->Init(false);
    menu = new GS_MenuMain();
    Game::GetStateStack()->PushState(menu);
    sorted[0] = 0;
    menu->m_sortedCars = sorted;
    menu->m_carCount = 1;
    menu->m_selectedPos = 0;
  }
  void afterUninit() override {}
  void TearDown() override {
    if (menu) {
      menu->m_sortedCars = nullptr;
      Game::GetStateStack()->PopAllStates();
      delete menu;
      menu = nullptr;
    }
    flashtest::FlashManagerTest::TearDown();
    // The application object only holds the keyboard and flags here; its game is gone.
    Application::s_pInstance = nullptr;
    delete app;
    app = nullptr;
  }

  PlayerProfile* profile() { return Game::GetProfileManager()->GetCurrentProfile(); }
  CarManager* cars() { return Game::GetCarMgr(); }

  // Calls a root function of a loaded movie with number arguments.
  void call(int file, const char* function, std::vector<swfcore::as_value> args = {}) {
    ASSERT_NE(movieOf(file), nullptr) << "file " << file << " not shown";
    swf()->SWFInvokeASCallback(file, "_root", function, args.empty() ? nullptr : args.data(),
                               static_cast<int>(args.size()));
  }
  // The last call a movie recorded that starts with the prefix ("" when none since the last look).
  std::string last(int file, const std::string& prefix) {
    std::string found;
    for (const std::string& c : calls(movieOf(file)))
      if (c.compare(0, prefix.size(), prefix) == 0) found = c;
    return found;
  }

  GS_MenuMain* menu = nullptr;
  Application* app = nullptr;
  int sorted[1] = {0};
};

}  // namespace nativetest
