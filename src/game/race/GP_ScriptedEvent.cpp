// The scripted-event page: preset 5 on the script's point, then the saved preset.
#include "game/race/GP_ScriptedEvent.h"

#include "game/camera/Camera.h"
#include "game/objects/ScriptManager.h"
#include "game/race/GP_RaceNormal.h"
#include "platform/hub/Game.h"

int CUTSCENE_LENGTH = 2350;

namespace {
const int MENU_RACING = 28;
const int CAM_PRESET_CUTSCENE = 5;
}  // namespace

void GP_ScriptedEvent::ExecuteGPInit() {
  Camera* camera = Game::GetCamera();
  if (camera) {
    // Saved before the blend so that ExecuteGPClose can return to it; without a camera the earlier
    // value stays.
    m_savedPreset = camera->m_presetIndex;
    GP_RaceNormal::CameraPresetBlend(camera, CAM_PRESET_CUTSCENE);
    camera->m_lookAtPosition = Game::GetScriptMgr()->m_cutscenePosition;
  }
  m_timeLeft = CUTSCENE_LENGTH;
}

void GP_ScriptedEvent::ExecuteGPUpdate(int) {
  // Counts real time instead of the argument, which the race state has already divided for slow
  // motion.
  m_timeLeft -= Game::GetTrueDT();
  if (m_timeLeft < 0) Game::SetCurrentMenu(eMenus(MENU_RACING), false);
}

void GP_ScriptedEvent::ExecuteGPClose() {
  Camera* camera = Game::GetCamera();
  if (!camera) return;
  GP_RaceNormal::CameraPresetBlend(camera, m_savedPreset);
  // Drops the script's point, so the restored preset no longer looks at it.
  camera->m_lookAtPosition = strova::core::vector3df();
  camera->ResetCam();
}
