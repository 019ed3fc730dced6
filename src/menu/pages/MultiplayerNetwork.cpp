/*
 * Forwards what the multiplayer pages ask for to the network manager, the matching object, the
 * online object and the player list. Calls reach it through s_network, which starts at the
 * built-in s_real, so a subclass can stand in by overriding the virtual methods. The class keeps
 * no state of its own: flags are read from and written to their owners. Requests to the matching
 * object, the academy client and the player list are dropped while there is none, but the network
 * manager must exist before a method that uses it is called.
 */
#include "menu/pages/MultiplayerNetwork.h"

#include "game/network/NetworkManager.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/OnlineClient.h"
#include "net/vexnet/VexnetSocial.h"

namespace {

MultiplayerNetwork s_real;
// Borrowed, not owned: a replacement must stay alive until SetMultiplayerNetwork is called again.
MultiplayerNetwork* s_network = &s_real;

NetworkManager& Net() { return *NetworkManager::GetInstance(); }

net::AcademyClient* Academy() { return NetworkManager::OnlineAcademy(); }

}  // namespace

MultiplayerNetwork& MultiplayerNetworkPlay() { return *s_network; }
void SetMultiplayerNetwork(MultiplayerNetwork* network) { s_network = network ? network : &s_real; }

// Providers cross this interface as plain ints, so the header needs no matching types; the casts
// here and below must follow the values of MATCHING_PROVIDERS.
int MultiplayerNetwork::MatchingProvider() { return static_cast<int>(CMatching::GetMatchingProvider()); }
void MultiplayerNetwork::SetMatchingProvider(int provider) {
  CMatching::SetMatchingProvider(static_cast<CMatching::MATCHING_PROVIDERS>(provider));
}
void MultiplayerNetwork::TerminateMatching() {
  if (CMatching* matching = CMatching::Get()) matching->Terminate();
}
void MultiplayerNetwork::SetIsOnlineGame(bool online) { GetOnline()->SetIsOnlineGame(online); }
void MultiplayerNetwork::InitConnection(int provider) {
  Net().InitConnection(static_cast<CMatching::MATCHING_PROVIDERS>(provider));
}
void MultiplayerNetwork::TerminateConnection() { Net().TerminateConnection(); }
void MultiplayerNetwork::UpdateSlot(int slot) { Net().UpdateSlot(slot); }
void MultiplayerNetwork::SetMainCharacterXP(int xp) { Net().SetMainCharacterXP(xp); }
// The flag is static, so it can be cleared while no matching object exists.
void MultiplayerNetwork::ClearGameStarting() { CMatchingVexnet::s_IsGameStarting = false; }
bool MultiplayerNetwork::HostedLastRace() { return Net().m_wasHost; }
// Takes a copy, so a later change of m_wasHost leaves the kept value alone; call it before
// m_wasHost is written for another race.
void MultiplayerNetwork::CopyHostedLastRace() { Net().m_lobbyReturnKept = Net().m_wasHost; }
void MultiplayerNetwork::SetSearchingLastHost(bool searching) { Net().m_searchByName = searching; }
// Also undoes SetSearchingLastHost(true), as both write m_searchByName; a page that wants that
// search must set it after this call.
void MultiplayerNetwork::ClearRoomSearchFlags() {
  Net().m_playNow = false;
  Net().m_searchByName = false;
}
void MultiplayerNetwork::ClearReady() { Net().m_ready = false; }
void MultiplayerNetwork::UpdatePlayerParam() { Net().UpdatePlayerParam(); }
void MultiplayerNetwork::SearchRoomLastHost() { Net().SearchRoomLastHost(); }
void MultiplayerNetwork::ClearRoomLocked() {
  if (CMatching* matching = CMatching::Get()) matching->ClearRoomLock();
}
void MultiplayerNetwork::OpenRoom(bool reopen) {
  if (CMatching* matching = CMatching::Get()) matching->OpenRoom(reopen);
}
void MultiplayerNetwork::ClearAIInfo() { Net().ClearAIInfo(); }
void MultiplayerNetwork::LeaveRoom() { Net().LeaveRoom(); }
void MultiplayerNetwork::ClearAcademyState() { Net().m_academyState = 0; }
void MultiplayerNetwork::InitAcademy() {
  if (net::AcademyClient* academy = Academy()) academy->InitAcademy();
}
int MultiplayerNetwork::GetAcademyTrack() { return Net().GetAcademyTrack(); }
void MultiplayerNetwork::SetAcademyTrack(int track) { Net().SetAcademyTrack(track); }
bool MultiplayerNetwork::AcademyRace() { return Net().m_academyRace; }
void MultiplayerNetwork::ResetPlayers() {
  if (CNetPlayerManager* players = CNetPlayerManager::GetInstance()) players->ResetPlayers();
}
int MultiplayerNetwork::PlayerCount() { return Net().GetPlayerCount(); }
// Before a result table exists the count is 0, the same as a table in which no one has finished.
int MultiplayerNetwork::FinisherCount() {
  const NetRaceResult* result = Net().m_raceResult;
  return result ? result->finishedCount : 0;
}
