// The hub on the null driver with the Flash manager set up by SWFInit over a data folder
// of the sample menu movies (each with recorders of the calls the manager makes on its
// root and a frame counter on its second root frame), and menu changes as the base state
// makes them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "IDevice.h"
#include "SCreationParameters.h"
#include "io/IFileSystem.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/MenuSamples.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/display/sprite_instance.h"

namespace flashtest {

// A sample movie of a table row with the manager's root calls recorded.
inline std::vector<unsigned char> recordingSample(int row) {
  std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(row);
  if (!movie) return {};
  movie->function("onReceiveKeyState", {"keyFirst", "keyCode", "keyDown"});
  movie->function("onReceiveCursorState", {"cursorController", "cursorState"});
  movie->function("onChangeLanguage", {"language"});
  // The information menu's page stack, which its sample leaves to the menu.
  if (row == 21) movie->function("pushMenu", {"page"});
  // The weekly challenge's results on the multiplayer menu.
  if (row == 4) movie->function("updateAcademyChallenge", {"best", "own", "position", "track", "car"});
  movie->frameScript("", 2, "if (_root.frames2 == undefined) { _root.frames2 = 0; } _root.frames2 = _root.frames2 + 1;");
  std::vector<unsigned char> bytes = movie->write(true);
  EXPECT_FALSE(bytes.empty()) << movie->error();
  return bytes;
}

class FlashManagerTest : public ::testing::Test {
 protected:
  // The driver of the hub's device (the GL tests choose theirs).
  virtual void deviceParameters(strova::SCreationParameters& p) {
    p.driverType = strova::video::EDT_NULL;
    p.windowSize = strova::core::dimension2d<int>(480, 320);
  }

  // What a test needs in place before the player starts.
  virtual void beforeInit() {}
  virtual void afterUninit() {}

  void SetUp() override {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) workingDirectory = cwd;
    std::free(cwd);
    for (int row = 1; row <= 21; ++row) {
      if (row == 16) continue;  // the same file as row 15
      data.write(kestrtest::menuSampleFileName(row), recordingSample(row));
    }
    s_fixture = this;
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { s_fixture->deviceParameters(p); });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
    GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str());
    beforeInit();
    swf()->SWFInit();
  }
  void TearDown() override {
    if (Game::s_pInstance) swf()->SWFUninit();
    Loading::ResetForTests();
    afterUninit();
    GameResetForTests();
    Game::SetDeviceParametersHook(nullptr);
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ADD_FAILURE() << "cwd";
  }

  T_SWFManager* swf() { return Game::GetSWFMgr(); }

  // A menu change as the base state makes it (no 3D scene here).
  void enter(int menu, bool states = true) {
    Game::GetStateStack()->m_currentMenu = eMenus(menu);
    swf()->SWFUnLoad(false);
    swf()->SWFLoad();
    if (states) swf()->SWFManageFlashState(false, false);
  }

  FlashFXHandler* movieOf(int file) { return swf()->GetFxByByFlashFile(file); }

  // A root variable of a movie as text ("undefined" when unset).
  static std::string variable(VivozuVE* movie, const char* name) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(movie->GetFlashRoot());
    if (!root) return "<no root>";
    swfcore::bx_string buffer;
    return root->get_environment()->get_variable(swfcore::bx_string(name), swfcore::with_stack()).to_string(&buffer).c_str();
  }

  // The calls a movie recorded (_root.calls) since the last look at it. How many were seen
  // is kept on the movie's own root ("calls_seen"): a movie loaded again may get the freed
  // root's address, and must not inherit what the earlier movie had shown.
  std::vector<std::string> calls(VivozuVE* movie) {
    std::vector<std::string> out;
    swfcore::sprite_instance* root = movie ? swfcore::cast_to<swfcore::sprite_instance>(movie->GetFlashRoot()) : nullptr;
    if (!root) return out;
    swfcore::as_value list = root->get_environment()->get_variable(swfcore::bx_string("calls"), swfcore::with_stack());
    swfcore::as_object* array = list.to_object();
    if (!array) return out;
    swfcore::as_value length;
    array->get_member(swfcore::bx_stringi("length"), &length);
    const int count = static_cast<int>(length.to_number());
    swfcore::as_value seenValue;
    const int seen = root->get_member(swfcore::bx_stringi("calls_seen"), &seenValue)
                         ? static_cast<int>(seenValue.to_number()) : 0;
    for (int i = seen; i < count; ++i) {
      swfcore::as_value item;
      array->get_member(swfcore::bx_stringi(std::to_string(i).c_str()), &item);
      swfcore::bx_string buffer;
      out.push_back(item.to_string(&buffer).c_str());
    }
    root->set_member(swfcore::bx_stringi("calls_seen"), swfcore::as_value(static_cast<double>(count)));
    return out;
  }

  kestrtest::TempDataFolder data;
  std::string workingDirectory;
  static FlashManagerTest* s_fixture;
};

inline FlashManagerTest* FlashManagerTest::s_fixture = nullptr;

}  // namespace flashtest
