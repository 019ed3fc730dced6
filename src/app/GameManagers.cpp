// The hub's getters of the career's managers and the race flow's: each makes its manager on first use with
// its constructor only; Game::Init reads their packs and tables.
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/TrophyManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileManager.h"
#include "game/race/RaceManager.h"
#include "platform/hub/Game.h"

// Gives the rest of the program one access point per manager. Asking for a manager is enough to
// create it, so the order of first calls decides the order of creation, and the hub's destructor
// ends their lives. A manager obtained before Game::Init has read its data exists but is not
// filled yet.
ProfileManager* Game::GetProfileManager() { return ProfileManager::ManageInstance(false); }
// Uses PeekInstance so that a save request does not create a profile manager: without one there is
// no unsaved profile, and the call does nothing.
void Game::SaveUnsavedProfile() {
  if (ProfileManager* profiles = ProfileManager::PeekInstance()) profiles->SaveUnsavedProfile();
}
IOManager* Game::GetIOManager() { return IOManager::ManageInstance(false); }
CarManager* Game::GetCarMgr() { return CarManager::ManageInstance(false); }
EventManager* Game::GetEventMgr() { return EventManager::ManageInstance(false); }
CareerManager* Game::GetCareerMgr() { return CareerManager::ManageInstance(false); }
SponsorMng* Game::GetSponsorMng() { return SponsorMng::ManageInstance(false); }
TuningManager* Game::GetTuningManager() { return TuningManager::ManageInstance(false); }
DecalsManager* Game::GetDecalsManager() { return DecalsManager::ManageInstance(false); }
TrophyManager* Game::GetTrophyMgr() { return TrophyManager::ManageInstance(false); }
RaceManager* Game::GetRaceManager() { return RaceManager::ManageInstance(false); }
// TrackManager has its own GetInstance and DestroyInstance pair, so the hub's destructor ends it
// by DestroyInstance and not by ManageInstance(true).
TrackManager* Game::GetTrackMgr() { return TrackManager::GetInstance(); }
