// The track preview page: the grid under AI control, the intro sound, the relative camera
// rig that follows the player's car, the skip and the network wait.
#include "game/race/GP_RaceTrackPreview.h"

#include <cstdint>
#include <cstring>

#include "game/camera/Camera.h"
#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/car/RaceWorld.h"
#include "game/career/CarManager.h"
#include "game/career/TrackManager.h"
#include "game/career/TrophyManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GS_Race.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateAccess.h"
#include "game/scene/BaseScene.h"
#include "game/world/TrafficManager.h"
#include "menu/FlashDataBase.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace {

const int CUTSCENE_RELATIVE_CAM = 0;
const int MENU_RACE_START = 26;
const int SFX_MENU_CONFIRM_2 = 616;
const int VFX_INTRO_NORMAL = 90;
const int SKIP_CLICK = 2;
const int NETWORK_WAIT_MS = 60000;
const int CAR_INFO_FIRST_TUNING = 47;

bool NetworkGame() { return GetOnline()->IsOnlineGame(); }

// Clears the traffic, trophies, HUD data, track and camera before the preview, passing over
// managers that do not exist. Traffic is also switched off, and this page does not switch it on
// again.
void ResetWorld() {
  if (TrafficManager* traffic = Game::GetTrafficMgr()) {
    traffic->m_isEnabled = false;
    traffic->ResetTraffic();
  }
  if (TrophyManager* trophies = Game::GetTrophyMgr()) trophies->Clear();
  if (FlashDataBase* db = Game::GetFlashDB()) db->FlashDBResetHud();
  RacePageWorld::Current().ResetTrack();
  if (Camera* camera = Game::GetCamera()) camera->ResetCam();
}

// The race type's intro voice the first time the profile meets it, else the track's music.
int IntroSound() {
  const int raceType = Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0;
  // The voice id is 90 plus the race type, so type 3 uses 93. The profile's record of played
  // voices is kept under the same id.
  int id = VFX_INTRO_NORMAL + raceType;
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  TrackManager* tracks = Game::GetTrackMgr();
  const int music = tracks ? tracks->GetMapAudioID(BaseScene::m_currentTrack) : -1;
  // Race types 8 and 9 reach rows that are not intro voices: they open with the music.
  if (raceType >= 8 || (profile && profile->PlayedVFX(id))) return music;
  // The voice counts as played once it is chosen, so skipping the preview does not bring it back:
  // the next preview of this race type opens with the music. Without a profile nothing is recorded
  // and the voice is chosen again.
  if (profile) profile->SetPlayedVFX(id);
  return id;
}

}  // namespace

GP_RaceTrackPreview::GP_RaceTrackPreview()
    : m_previewEnded(false), m_introSound(-1), m_introSoundHandle(-1), m_firstFrame(false), m_networkWait(0) {}

void GP_RaceTrackPreview::ExecuteGPInit() {
  m_previewEnded = false;
  m_firstFrame = true;
  m_networkWait = 0;
  ResetWorld();
  m_savedControlTypes.clear();
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    RaceCar* car = world.Player(i);
    if (!car) continue;
    car->SetToStartingPosition(-1, true, false);
    // Saved before the switch to AI, so that ExecuteGPClose can restore it.
    m_savedControlTypes.push_back(car->m_controlType);
    car->SetCarControlType(CONTROL_AI);
    // Only the player's car stays active during the preview; GP_RaceStart::ExecuteGPInit activates
    // the whole grid again.
    if (i != 0) car->SetActive(false);
    car->m_racingFlag = true;
    // The race is on show from here: the wheels' smoke, debris and sparks are emitted.
    car->m_particlesEnabled = true;
  }
  if (NetworkGame()) SendCarControl();
  m_introSound = IntroSound();
  // The handle is kept along with the id because the preview's end depends on this sound:
  // ExecuteGPPostUpdateScene waits for it to finish, and EndTrackPreview stops it on a skip.
  m_introSoundHandle = RacePageWorld::Current().Play2D(m_introSound, false);
  RaceWaitForClients(true);
}

// Packs the control settings into nine 32-bit words: three integer choices in 0 to 2, five floats
// in 3 to 7 and the traction flag in 8. These positions are the layout of the message, so
// reordering them changes what the other players read.
void GP_RaceTrackPreview::SendCarControl() {
  CarControlSettings settings;
  CarControl::InitCarControlSettings(settings);
  uint32_t words[9] = {};
  const float floats[5] = {settings.m_sensitivity, settings.m_steeringCalibration, settings.m_throttleSensitivity,
                           settings.m_throttleCalibration, settings.m_stabilityControl};
  words[0] = static_cast<uint32_t>(settings.m_steeringType);
  words[1] = static_cast<uint32_t>(settings.m_throttleType);
  words[2] = static_cast<uint32_t>(settings.m_gearShiftMode);
  // Copies the bits of the floats instead of converting their values: 1.0f is sent as 0x3F800000,
  // and 0.5f keeps its fraction, which a cast to an integer would drop.
  std::memcpy(&words[3], floats, sizeof floats);
  words[8] = settings.m_tractionControl ? 1u : 0u;
  int tuning[10] = {};
  RaceCar* player = CurrentRaceWorld().Player(0);
  CarManager* cars = Game::GetCarMgr();
  // Reads ten consecutive info columns, 47 to 56. Without a player car or a car manager the loop
  // does not run and ten zeros are sent.
  for (int i = 0; i < 10 && player && cars; ++i)
    tuning[i] = cars->GetCarInfo(player->BaseCar::m_carIndex, CAR_INFO_FIRST_TUNING + i);
  RaceNetwork::Current().SendCarControl(words, tuning);
}

// Checks each frame whether the preview is over. A networked race waits for all players to be
// loaded; a single-player race waits for both the camera flight and the intro sound. Leaving takes
// two steps: EndTrackPreview starts the fade, and the menu changes only once that fade has reached
// its hold phase.
void GP_RaceTrackPreview::ExecuteGPPostUpdateScene(int dt) {
  const bool network = NetworkGame();
  // Done on the first frame only; repeating it would offer the skip again after
  // ExecuteFlashEventRace has withdrawn it.
  if (!network && m_firstFrame) {
    m_firstFrame = false;
    SetRaceSkipActive(true);
  }
  RaceCar* player = CurrentRaceWorld().Player(0);
  // Repeated every frame with the car's present position and rotation, which is how the camera rig
  // keeps up with the car.
  if (player && player->m_node)
    Game::GetSceneObjMgr()->ExtraBDAEActivate(CUTSCENE_RELATIVE_CAM, player->m_position, player->m_node->getRotation());
  if (network) {
    m_networkWait += dt;
    // The wait adds up in milliseconds. Past 60000 the connection is flagged as lost and the count
    // starts again from zero, so the flag is raised once more if the page is still running a
    // minute later.
    if (m_networkWait > NETWORK_WAIT_MS) {
      m_networkWait = 0;
      RaceNetwork::Current().SetPendingConnectionLost(true);
    }
    if (!m_previewEnded && RaceNetwork::Current().AllPlayersLoaded()) EndTrackPreview(true);
  } else {
    Camera* camera = Game::GetCamera();
    // Without a camera there is no flight to wait for, and the sound alone decides.
    const bool flownOver = !camera || camera->m_scriptRepeat;
    if (flownOver && !RacePageWorld::Current().IsSoundPlaying(m_introSound, m_introSoundHandle)) EndTrackPreview(true);
  }
  GS_Race* race = CurrentRace();
  if (m_previewEnded && race && race->m_fade.m_phase == FadeEffect::PHASE_HOLD)
    Game::SetCurrentMenu(eMenus(MENU_RACE_START), true);
}

// Callers may repeat this freely, since only the first call that succeeds has an effect. In a
// networked race with send set, it returns without ending the preview until all players are
// loaded, and a later call can try again. With send false, both that check and the skip message
// are left out.
void GP_RaceTrackPreview::EndTrackPreview(bool send) {
  if (m_previewEnded) return;
  GS_Race* race = CurrentRace();
  RaceWaitForClients(false);
  if (NetworkGame() && send) {
    if (!RaceNetwork::Current().AllPlayersLoaded()) return;
    RaceNetwork::Current().SendSkipTrackPreview();
  }
  // Set only after the network check, so a refused call leaves the preview running.
  m_previewEnded = true;
  if (race) race->m_fade.fade(0, 1000, 250, true);
  if (RacePageWorld::Current().IsSoundPlaying(m_introSound, m_introSoundHandle))
    RacePageWorld::Current().Stop(m_introSound, 1000, m_introSoundHandle);
}

void GP_RaceTrackPreview::ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race*) {
  // The null test keeps an event without a character from matching a button handle that is itself
  // null.
  if (NetworkGame() || event.type != SKIP_CLICK || !event.character) return;
  if (event.character != RaceHudHandle(HUD_BTN_SKIP) || !RaceSkipActive() || RacePauseMenuMode() != 0) return;
  EndTrackPreview(true);
  SetRaceSkipActive(false);
  RacePageWorld::Current().Play2D(SFX_MENU_CONFIRM_2, false);
}

void GP_RaceTrackPreview::ExecuteGamePad(eGamePadActions kind, int) {
  if (!Game::s_pInstance) return;
  if (kind == GAMEPAD_ACTION_PRESSED && Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0) == 1 &&
      !NetworkGame())
    EndTrackPreview(true);
  // This does not depend on kind, because PauseMenuNavigation looks for the released buttons
  // itself.
  if (RacePauseMenuMode() != 0) GP_RaceNormal::PauseMenuNavigation();
}

// Puts the cars back on the grid, undamaged and under their saved control types.
// GP_RaceStart::ExecuteGPInit saves those types afresh, so without the restore here it would
// record AI as the player's own control type.
void GP_RaceTrackPreview::ExecuteGPClose() {
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    RaceCar* car = world.Player(i);
    if (!car) continue;
    car->SetToStartingPosition(-1, true, false);
    if (i < static_cast<int>(m_savedControlTypes.size()))
      car->SetCarControlType(static_cast<eControlType>(m_savedControlTypes[i]));
    car->ResetCarDamage(0);
  }
  if (Camera* camera = Game::GetCamera()) camera->ResetCam();
  Game::GetSceneObjMgr()->ExtraBDAEDeactivate(CUTSCENE_RELATIVE_CAM);
  SetRaceSkipActive(false);
}
