// The jump page: half-speed slow motion and one blend back to the race camera.
#include "game/race/GP_Jump.h"

#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/race/RaceCameraBlend.h"
#include "platform/hub/Game.h"

int JUMPTIME = 2000;

namespace {
const int MENU_RACING = 28;
const int CAMERA_TYPE_RACE = 3;
}  // namespace

void GP_Jump::ExecuteGPInit() {
  Game::SetSlowMotion(2);
  m_timeLeft = JUMPTIME;
}

void GP_Jump::ExecuteGPUpdate(int) {
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (player) player->SetVisible(true);
  m_timeLeft -= Game::GetTrueDT();
  if (m_timeLeft < 0) {
    Game::SetCurrentMenu(eMenus(MENU_RACING), false);
    return;
  }
  if (m_timeLeft >= JUMPTIME / 2) return;
  Camera* camera = Game::GetCamera();
  if (!camera || camera->m_blendTime < camera->m_blendDuration) return;
  // The blend runs in slowed game time and outlasts the page: this happens once a jump.
  BlendFromCameraNode(camera, player, static_cast<int>(static_cast<float>(JUMPTIME / 2)));
  camera->Camera_SetUp(CAMERA_TYPE_RACE, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
}

void GP_Jump::ExecuteGPClose() { Game::SetSlowMotion(1); }
