// The race's loading, one step per frame behind the loading screen, and the reset of the
// race's counters at the start and at every restart.
#include "game/race/GS_Race.h"

#include "game/race/RaceStateWorld.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/Game.h"

namespace {

// Builds the race in steps counted by m_loadingStep: a call to UpdateLoading runs one case and
// then advances the counter, while a case that returns early either repeats or sets the next step
// itself. OnLoad3DSceneEnd runs once the camera exists, and the last step clears the menu and
// pause state before calling ResetRace. ResetRace puts back the counters, timers and HUD state
// that the race rules and the pause code share.
RaceStateWorld& World() { return RaceStateWorld::Current(); }

enum { STEP_TEXTURES = 1, STEP_CARS = 10, STEP_SOUND = 11, STEP_CAMERA = 12, STEP_NEXT_AFTER_CAMERA = 13 };

}  // namespace

void GS_Race::UpdateLoading() {
  RaceStateWorld& world = World();
  // Read before the switch, so it holds the scene that step 0 stored in the member on an earlier
  // call; step 0 itself must use m_trackScene.
  TrackScene* scene = m_trackScene;
  switch (m_loadingStep) {
    case 0: {
      int track = Game::s_pInstance ? Game::s_pInstance->m_currentTrackIndex : 0;
      m_trackScene = world.CreateTrackScene(track);
      Game::SetScene(m_trackScene);
      break;
    }
    case STEP_TEXTURES:
      if (!world.LoadTextures(scene)) return;  // again next frame
      break;
    case 2: world.LoadLevelGeometry(scene); break;
    case 3: world.LoadLevelCollision(scene); break;
    case 4: world.LoadNitroLine(scene); break;
    case 5: world.CreateLevelGeometry(scene); break;
    case 6: world.LoadRoadEffects(scene); break;
    case 7: world.LoadLevelObjects(scene); break;
    case 8: world.LoadFinalize(scene); break;
    case 9: OnLoad3DScene(); break;
    case STEP_CARS:
      if (!world.LoadCars(scene)) return;  // one car, or part of one, per frame
      break;
    case STEP_SOUND:
      world.InitTrackSound(scene);
      world.LoadRankTextures(scene);
      // The camera's step follows in the same frame.
      world.SceneCreateCamera(scene);
      OnLoad3DSceneEnd();
      // Set by hand, and the return skips the increment below. Falling through to it would give 14
      // and leave out OnMenuReset.
      m_loadingStep = STEP_NEXT_AFTER_CAMERA;
      return;
    case STEP_CAMERA:
      world.SceneCreateCamera(scene);
      OnLoad3DSceneEnd();
      break;
    case 13: OnMenuReset(false); break;
    case 14:
      world.SetPendingPause(false);
      m_igmMode = IGM_NONE;
      // Cleared directly so that ResetRace finds no pause to lift and doesn't resume sounds and
      // chronos through SetGamePause.
      m_isPaused = false;
      ResetRace();
      for (int i = 0; i < world.PlayerCount(); ++i) {
        if (RaceCar* car = world.Player(i)) world.RegenerateTexture(car);
      }
      break;
    default:
      return;  // done: the next render closes the loading
  }
  ++m_loadingStep;
}

void GS_Race::OnLoad3DSceneEnd() {
  RaceStateWorld& world = World();
  world.AttachCarsNode(m_trackScene);
  world.UnloadSceneFiles();
  world.ActivateScreenRatioEffect();
  m_eliminationCount = 0;
  // The table is in seconds and the race clock in milliseconds, so an entry of 30 becomes 30000.
  m_nextEliminationTime = EliminationTimes[0] * 1000;
  world.UnloadAllSounds();
  world.SetRandomMusic();
}

void GS_Race::ResetRace() {
  RaceStateWorld& world = World();
  m_disconnectNotice = 0;
  m_disconnectNoticeTime = -1;
  m_eliminationCount = 0;
  m_nextEliminationTime = EliminationTimes[0] * 1000;
  m_eliminationBeepTime = 10000;
  m_lastDisplaySpeed = 0;
  m_hudScale = 100.0f;
  m_countdownStep = -1;
  m_countdownTimer = -1;
  m_countdownGo = false;
  m_achievementTimer = 0;
  if (Game::s_pInstance) Game::s_pInstance->m_raceWon = false;
  m_raceEnded = false;
  m_restartPending = false;
  m_skipActive = false;
  m_havocCount = 0;
  m_havocTimer = 0;
  // On a restart from the pause menu the flag is still set, so this is where the frozen scene,
  // sounds and chronos are released.
  if (m_isPaused) SetGamePause(false, true);
  for (swfcore::character* handle : m_hudHandles) world.SetVisible(handle, false);
  ForgetHudState();
  UpdateWheelCenter();
  TimeDifferenceSetVisible(false);
}
