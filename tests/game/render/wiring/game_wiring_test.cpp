// The game's parts that wire themselves into the shell when the library loads are in place
// in a program built on the game's archive too, so that the shell runs over them as in the
// shipped library. This file names nothing of those parts: what it sees comes from the
// program's own start.
#include <gtest/gtest.h>

#include "collada/file/CResFactory.h"
#include "collada/file/CResFileManager.h"
#include "platform/Application.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "SCreationParameters.h"

TEST(GameWiringTest, AHubTakesTheTexturesOfItsSceneFilesThroughTheGamesFactory) {
  DeviceConfig::ResetForTests();
  AppStatics::ResetForTests();
  Application::m_DriverType = 0;
  Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
  Game::CreateGame();
  ASSERT_NE(Game::s_pInstance, nullptr);
  ASSERT_NE(strova::collada::CResFileManager::Inst, nullptr);
  const strova::collada::CResFactory* factory = strova::collada::CResFileManager::Inst->getResFactory();
  EXPECT_NE(factory, nullptr);
  EXPECT_NE(factory, &strova::collada::DefaultResFactory) << "the engine's factory names textures by their paths";
  GameResetForTests();
  Game::SetDeviceParametersHook(nullptr);
  DeviceConfig::ResetForTests();
}
