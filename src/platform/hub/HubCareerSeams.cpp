// The hub's seams that the career and the profile answer: the managers the hub makes,
// reads into and deletes, and the profile's language and control positions.
#include "core/SAllocator.h"

#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TrophyManager.h"
#include "game/career/TuningManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileManager.h"
#include "game/race/RaceManager.h"
#include "game/world/CMinimapManager.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

// Inside namespace seam the managers are named from the global namespace, as the seams'
// own class names may hide theirs.
namespace seam {

namespace {

// The hub's one flag decides the direction: false makes the manager if there is none yet, true
// deletes it. The switch below only has to choose the type, so a new manager kept in Singleton<T>
// needs one case there and one in Exists.
template <class T>
void Manage(bool destroy) {
  Singleton<T>::ManageInstance(destroy);
}

// Peeks rather than calling ManageInstance(false), because that call would make the manager, and
// the answer would then be yes every time.
template <class T>
bool Has() {
  return Singleton<T>::PeekInstance() != nullptr;
}

// The neighbours of the hub that are not built yet, reported by their own names.
void Waiting(eHubManager manager, const char* call) {
  // The joined text is a temporary that lives until the end of the call statement. For a number
  // outside the table HubManagerName gives "", so the report from Exists reads "::Exists".
  const strova::core::stringc name = HubManagerName(manager);
  kestr::reportWaiting(name.c_str(), (name + "::" + call).c_str());
}

}  // namespace

// Makes (destroy false) or deletes (destroy true) one manager chosen by number. Most cases go
// straight to the template; the navigation line and the track manager take their own routes. A
// number without a case changes nothing and is only reported.
void Managers::ManageInstance(eHubManager manager, bool destroy) {
  switch (manager) {
    case HM_FLASH_DB: Manage<::FlashDataBase>(destroy); break;
    case HM_RAYCAST: Manage<::RayCastManager>(destroy); break;
    case HM_SWF: Manage<::T_SWFManager>(destroy); break;
    case HM_IO: Manage<::IOManager>(destroy); break;
    case HM_PROFILE: Manage<::ProfileManager>(destroy); break;
    case HM_CAR: Manage<::CarManager>(destroy); break;
    case HM_SPONSOR: Manage<::SponsorMng>(destroy); break;
    case HM_TUNING: Manage<::TuningManager>(destroy); break;
    case HM_DECALS: Manage<::DecalsManager>(destroy); break;
    case HM_EVENT: Manage<::EventManager>(destroy); break;
    case HM_CAREER: Manage<::CareerManager>(destroy); break;
    // Only the deletion goes through the singleton here. Making goes through the hub's own getter,
    // called for its effect alone: the returned manager is dropped.
    case HM_NAVLINE:
      if (destroy) {
        Manage<::NavLineManager>(true);
      } else {
        Game::GetNavLineMgr();
      }
      break;
    case HM_WEATHER: Manage<::CWeatherManager>(destroy); break;
    case HM_TRAFFIC:
      Manage<::TrafficManager>(destroy);
      break;
    case HM_MINIMAP: Manage<::CMinimapManager>(destroy); break;
    case HM_RACE: Manage<::RaceManager>(destroy); break;
    case HM_TROPHY: Manage<::TrophyManager>(destroy); break;
    case HM_SCENE_OBJECTS: Manage<::SceneObjectManager>(destroy); break;
    case HM_SCRIPT: Manage<::ScriptManager>(destroy); break;
    // The track manager is not reached through Singleton<T> but through its own static functions,
    // which is why Exists also asks TrackManager::PeekInstance directly.
    case HM_TRACK:
      if (destroy) {
        TrackManager::DestroyInstance();
      } else {
        TrackManager::GetInstance();
      }
      break;
    default: Waiting(manager, "ManageInstance"); break;
  }
}

// Tells whether a manager is there without making it. A number without a case is reported and
// answered with false, so the caller treats it as absent.
bool Managers::Exists(eHubManager manager) {
  switch (manager) {
    case HM_FLASH_DB: return Has<::FlashDataBase>();
    case HM_RAYCAST: return Has<::RayCastManager>();
    case HM_SWF: return Has<::T_SWFManager>();
    case HM_IO: return Has<::IOManager>();
    case HM_PROFILE: return Has<::ProfileManager>();
    case HM_CAR: return Has<::CarManager>();
    case HM_SPONSOR: return Has<::SponsorMng>();
    case HM_TUNING: return Has<::TuningManager>();
    case HM_DECALS: return Has<::DecalsManager>();
    case HM_EVENT: return Has<::EventManager>();
    case HM_CAREER: return Has<::CareerManager>();
    case HM_NAVLINE: return Has<::NavLineManager>();
    case HM_WEATHER: return Has<::CWeatherManager>();
    case HM_TRAFFIC: return Has<::TrafficManager>();
    case HM_MINIMAP: return Has<::CMinimapManager>();
    case HM_RACE: return Has<::RaceManager>();
    case HM_TROPHY: return Has<::TrophyManager>();
    case HM_SCENE_OBJECTS: return Has<::SceneObjectManager>();
    case HM_SCRIPT: return Has<::ScriptManager>();
    // Keep this in step with the HM_TRACK case of ManageInstance: the Singleton template knows
    // nothing of this instance.
    case HM_TRACK: return TrackManager::PeekInstance() != nullptr;
    default: Waiting(manager, "Exists"); return false;
  }
}

// Runs a manager's own set-up, which goes by a different name from class to class. It is a
// separate step from ManageInstance, and fewer managers have a case: HM_RACE, for instance, can be
// made and deleted above but ends in the default report here. The getters' results are used
// untested, so each has to return a manager.
void Managers::Init(eHubManager manager) {
  switch (manager) {
    case HM_CAR: Game::GetCarMgr()->InitCarMng(nullptr, ".car"); break;
    case HM_EVENT: Game::GetEventMgr()->Init(); break;
    case HM_CAREER: Game::GetCareerMgr()->Init(); break;
    case HM_TRACK: Game::GetTrackMgr()->Init(); break;
    case HM_SPONSOR: Game::GetSponsorMng()->IUL_Init(); break;
    case HM_TUNING: Game::GetTuningManager()->IUL_Init(); break;
    case HM_DECALS: Game::GetDecalsManager()->IUL_Init(); break;
    case HM_WEATHER: Game::GetWeatherManager()->InitWeather(); break;
    case HM_TRAFFIC:
      Game::GetTrafficMgr()->InitCarMng();
      break;
    default: Waiting(manager, "Init"); break;
  }
}

namespace {

// Looked up afresh at each call, so a switch made by SetCurrentProfile is seen by the very next
// read or write. The answer may be null, and the users below test for it.
PlayerProfile* CurrentProfile() { return Game::GetProfileManager()->GetCurrentProfile(); }

// Guards the row index into m_controlPositions: 0 up to CONTROL_POSITION_COUNT - 1 pass, while -1
// and the count itself are refused.
bool ValidControl(int control) { return control >= 0 && control < PlayerProfile::CONTROL_POSITION_COUNT; }

}  // namespace

void Profile::SetCurrentProfile(int slot) { Game::GetProfileManager()->SetCurrentProfile(slot); }

void Profile::SaveCurrentProfile() { Game::GetProfileManager()->SaveCurrentProfile(); }

// Without a current profile the answer is -1, which a caller has to tell apart from a language
// number before using it.
int Profile::GetCurrentLanguage() {
  const PlayerProfile* profile = CurrentProfile();
  return profile ? profile->GetCurrentLanguage() : -1;
}

// Without a current profile the choice is dropped; it is not kept for a profile selected later.
void Profile::SetCurrentLanguage(int language) {
  if (PlayerProfile* profile = CurrentProfile()) profile->SetCurrentLanguage(language);
}

// Column 0 of the control's row is x and column 1 is y. Either pointer may be null when only one
// value is wanted. On false neither target is written, so a caller's defaults survive.
bool Profile::GetHudControl(int control, float* x, float* y) {
  const PlayerProfile* profile = CurrentProfile();
  if (!profile || !ValidControl(control)) return false;
  if (x) *x = profile->m_controlPositions[control][0];
  if (y) *y = profile->m_controlPositions[control][1];
  return true;
}

// Refuses the same cases as GetHudControl, but silently: the caller is not told that nothing was
// stored.
void Profile::SetHudControl(int control, float x, float y) {
  PlayerProfile* profile = CurrentProfile();
  if (!profile || !ValidControl(control)) return;
  profile->m_controlPositions[control][0] = x;
  profile->m_controlPositions[control][1] = y;
}

}  // namespace seam
