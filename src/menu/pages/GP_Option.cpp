/*
 * Carries the player's options between the profile and the Flash data base and applies them to the
 * running game. InitOptions copies profile to data base and then lets the movie read it;
 * SetOptionsFromFlash goes the other way and ends by saving the profile. Volumes are on a 0 to 100
 * scale in the profile and the data base and are divided by 100 for the sound manager. Several
 * steps compare the new value with the one still in the profile, so the profile fields may be
 * overwritten only after those checks.
 */
#include "menu/pages/GP_Option.h"

#include <cmath>
#include <cstring>

#include "game/camera/Camera.h"
#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/HudControls.h"
#include "platform/state/BaseState.h"

// Rows are camera types and columns 0 and 1 are presets, so type 1 with a car whose field 13 is 1
// gives preset 32.
const int aGameplayCamPosData[3][3] = {{6, 6, 0x60012}, {3, 32, 0x60014}, {4, 3, 0x60016}};

namespace {

// LABEL_ values are data base labels, SOUND_ values are sound ids; the two number ranges are
// unrelated.
enum {
  LABEL_MASTER = 1, LABEL_MUSIC = 2, LABEL_SFX = 3, LABEL_ENGINE = 4, LABEL_CO_DRIVER = 5,
  LABEL_MINIMAP = 37, LABEL_CONTROL_TYPE = 43, LABEL_SENSITIVITY = 44, LABEL_CAMERA = 55, LABEL_UNITS = 57,
  SOUND_OPTIONS_MUSIC = 602, SOUND_SFX = 53, SOUND_CO_DRIVER = 123, SOUND_ENGINE = 630,
};

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

double Number(int label) {
  FlashDataBase* db = Game::GetFlashDB();
  return db ? db->ReadFromDBDouble(label) : 0.0;
}

bool Flag(int label) {
  FlashDataBase* db = Game::GetFlashDB();
  return db && db->ReadFromDBBool(label);
}

// A whole number from the data base: truncated, NaN and far values 0.
int Whole(int label) {
  const double v = Number(label);
  // v == v fails for NaN alone. The range test keeps the cast to int defined, since converting a
  // double that int cannot hold is undefined; -3.7 becomes -3.
  return v == v && v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0;
}

bool InRace() {
  BaseState* state = Game::GetCurrentState();
  return state && std::strcmp(state->GetName(), "GS_Race") == 0;
}

// The running race's player car; null outside a race or before its scene has cars.
RaceCar* PlayerCar() {
  GS_Race* race = GS_Race::FromState(Game::GetCurrentState());
  return race && race->m_trackScene ? race->m_trackScene->GetPlayerCar() : nullptr;
}

// The player car's control re-reads the profile's control settings.
void UpdatePlayerCarControl() {
  RaceCar* car = PlayerCar();
  if (CarControl* control = car ? car->GetCarControl() : nullptr) control->UpdateCarControlSettings();
}

int FeedbackSound(int group) {
  switch (group) {
    case SoundManager::GROUP_MUSIC: return SOUND_OPTIONS_MUSIC;
    case SoundManager::GROUP_EFFECTS: return SOUND_SFX;
    case SoundManager::GROUP_VOICES: return SOUND_CO_DRIVER;
    case SoundManager::GROUP_ENGINE: return SOUND_ENGINE;
    default: return -1;
  }
}

// The race's camera moves to the preset of the new camera type.
void ApplyRaceCamera(int cameraType) {
  CarManager* cars = Game::GetCarMgr();
  RaceCar* player = PlayerCar();
  const int car = player ? player->BaseCar::m_carIndex : -1;
  const int column = cars && car >= 0 ? cars->GetCarInfo(car, 13) : 0;
  // Index into the table read as nine values in a row: type 2 with column 1 is 2 * 3 + 1 = 7,
  // which is preset 3. A type of 3 gives at least 9 and starts no blend. Without a player car the
  // column is 0.
  const int flat = cameraType * 3 + column;
  Camera* camera = Game::GetCamera();
  if (camera && flat >= 0 && flat < 9) camera->StartBlend((&aGameplayCamPosData[0][0])[flat], GP_Option::CAMERA_TRANSITION_MS);
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFManageFlashState(false, true);
}

}  // namespace

void GP_Option::ExecuteGPInit() { InitOptions(FLASH_FILE); }

void GP_Option::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (!title) return;
  if (std::strcmp(title, "Option Menu") == 0) {
    SetOptionsFromFlash();
  } else if (std::strcmp(title, "buttonClick") == 0) {
    FlashDataBase* db = Game::GetFlashDB();
    const char* button = db ? db->ReadFromDBString(DB_BUTTON_CLICK) : nullptr;
    // Leaving needs no apply step, because each "Option Menu" report has already applied and saved
    // the values.
    if (button && std::strcmp(button, "btn_back") == 0) StopOptionSounds();
  }
}

void GP_Option::InitOptions(int flashFile) {
  FlashDataBase* db = Game::GetFlashDB();
  const PlayerProfile* p = Profile();
  if (db && p) {
    db->WriteToDB<double>(LABEL_MASTER, p->m_masterVolume);
    db->WriteToDB<double>(LABEL_MUSIC, p->m_musicVolume);
    db->WriteToDB<double>(LABEL_SFX, p->m_effectsVolume);
    db->WriteToDB<double>(LABEL_ENGINE, p->m_engineVolume);
    db->WriteToDB<double>(LABEL_CO_DRIVER, p->m_coDriverVolume);
    db->WriteToDB<bool>(LABEL_UNITS, p->GetUnitUsed() != 0);
    db->WriteToDB<int>(LABEL_CAMERA, p->GetCameraUsed());
    db->WriteToDB<int>(LABEL_CONTROL_TYPE, p->GetControlTypeUsed());
    db->WriteToDB<double>(LABEL_SENSITIVITY, p->GetControlSensitivity());
    db->WriteToDB<bool>(LABEL_MINIMAP, p->m_minimapShown != 0);
  }
  // Called after the writes, so the movie finds the profile's values in place. It is called even
  // when there was no profile to copy from.
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(flashFile, "_root", "init_options", nullptr, 0);
}

void GP_Option::SetVolumeWithFeedback(int group, int label) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  // The manager's gain is a fraction, scaled here to the slider's 0 to 100. The half-point
  // tolerance absorbs float rounding: 0.8f times 100 is not exactly 80, and a plain comparison
  // would sound the feedback although nobody moved the slider.
  const double current = sound->GetVolume(group) * 100.0;
  const double wanted = Number(label);
  if (wanted < current - 0.5 || wanted > current + 0.5) {
    int feedback = FeedbackSound(group);
    // With the options music already running as the music track, a second copy of it is not
    // started.
    if (group == SoundManager::GROUP_MUSIC && sound->GetMusicTrack() == SOUND_OPTIONS_MUSIC) feedback = -1;
    // A feedback that is still playing is left alone, so a dragged slider does not stack up copies
    // of it.
    if (feedback >= 0 && !sound->IsSoundPlaying(feedback, -1)) {
      // Kept, so the play answers its instance: a plain play answers none and its gain
      // could not be set.
      const int slot = sound->Play2D(feedback, false, 0, true);
      sound->SetSoundVolume(feedback, slot, feedback == SOUND_ENGINE ? 0.4f : 1.0f);
    }
  }
  // Applied even when the change was too small for a feedback sound.
  sound->SetVolume(group, static_cast<float>(wanted / 100.0));
}

void GP_Option::SetOptionsFromFlash() {
  SoundManager* sound = Game::GetSoundManager();
  PlayerProfile* p = Profile();
  if (!p) return;
  if (sound) sound->SetMasterVolume(static_cast<float>(Number(LABEL_MASTER) / 100.0));
  // Must run before m_musicVolume is stored below, or the two values would always match and the
  // music volume would never reach the sound manager.
  if (static_cast<double>(p->m_musicVolume) != Number(LABEL_MUSIC)) SetVolumeWithFeedback(SoundManager::GROUP_MUSIC, LABEL_MUSIC);
  SetVolumeWithFeedback(SoundManager::GROUP_EFFECTS, LABEL_SFX);
  SetVolumeWithFeedback(SoundManager::GROUP_ENGINE, LABEL_ENGINE);
  SetVolumeWithFeedback(SoundManager::GROUP_VOICES, LABEL_CO_DRIVER);
  p->m_masterVolume = static_cast<float>(Number(LABEL_MASTER));
  p->m_musicVolume = static_cast<float>(Number(LABEL_MUSIC));
  p->m_effectsVolume = static_cast<float>(Number(LABEL_SFX));
  p->m_engineVolume = static_cast<float>(Number(LABEL_ENGINE));
  p->m_coDriverVolume = static_cast<float>(Number(LABEL_CO_DRIVER));
  p->SetUnitUsed(Flag(LABEL_UNITS) ? 1 : 0);
  p->SetCameraUsed(Whole(LABEL_CAMERA));
  if (InRace()) ApplyRaceCamera(p->GetCameraUsed());
  // Compared while the profile still holds the old type; a changed type resets the customised
  // controls before the new type is stored.
  if (p->GetControlTypeUsed() != Whole(LABEL_CONTROL_TYPE)) CustomizeControlsReset();
  p->SetControlTypeUsed(Whole(LABEL_CONTROL_TYPE));
  p->SetControlSensitivity(static_cast<float>(Number(LABEL_SENSITIVITY)));
  // Comes after type and sensitivity are both in the profile, because the car's control reads them
  // from there.
  if (InRace()) UpdatePlayerCarControl();
  p->m_minimapShown = Flag(LABEL_MINIMAP) ? 1 : 0;
  // Saved last, so that the stored profile includes every field set above.
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
}

void GP_Option::StopOptionSounds() {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  sound->UnloadSound(SOUND_ENGINE);
  // The options music is spared when it is the current music track, since unloading it would take
  // away the music that is playing.
  if (sound->GetMusicTrack() != SOUND_OPTIONS_MUSIC) sound->UnloadSound(SOUND_OPTIONS_MUSIC);
}
