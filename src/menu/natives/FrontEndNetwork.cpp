#include "menu/natives/FrontEndNetwork.h"

#include "game/network/NetworkManager.h"
#include "net/core/CMatching.h"

namespace {

FrontEndNetwork s_real;
FrontEndNetwork* s_network = &s_real;

NetworkManager& Net() { return *NetworkManager::GetInstance(); }

}  // namespace

FrontEndNetwork& FrontEndNetworkPlay() { return *s_network; }
void SetFrontEndNetwork(FrontEndNetwork* network) { s_network = network ? network : &s_real; }

void FrontEndNetwork::InitConnection(int provider) {
  const int chosen = provider < 0 ? static_cast<int>(CMatching::GetMatchingProvider()) : provider;
  Net().InitConnection(static_cast<CMatching::MATCHING_PROVIDERS>(chosen));
}

void FrontEndNetwork::TerminateConnection() { Net().TerminateConnection(); }

int FrontEndNetwork::Provider() { return static_cast<int>(CMatching::GetMatchingProvider()); }

bool FrontEndNetwork::MatchingActive() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr && matching->IsActive();
}

void FrontEndNetwork::ClearSearchFlags() {
  Net().m_playNow = false;
  Net().m_searchByName = false;
}

void FrontEndNetwork::UpdatePlayerParam() { Net().UpdatePlayerParam(); }
void FrontEndNetwork::SetLobbyReturn(bool back) { Net().m_lobbyReturn = back; }
void FrontEndNetwork::SetHost(bool host) { Net().m_isHost = host; }
bool FrontEndNetwork::IsMultiplayer() { return NetworkManager::IsMultiplayer(); }
bool FrontEndNetwork::IsHost() { return Net().m_isHost; }
void FrontEndNetwork::JoinRoom(int room) { Net().JoinRoom(room); }
void FrontEndNetwork::CreateRoom(int track, bool isPrivate, bool addAI) { Net().CreateRoom(track, isPrivate, addAI); }
void FrontEndNetwork::SetPlayNow(bool playNow) { Net().m_playNow = playNow; }
void FrontEndNetwork::SearchRooms() { Net().SearchRooms(); }
void FrontEndNetwork::ToggleReady() { Net().ToggleReady(); }
void FrontEndNetwork::StartLobbyGame() { Net().StartLobbyGame(); }
void FrontEndNetwork::LoadRace() { Net().LoadRace(); }
void FrontEndNetwork::LeaveRoom() { Net().LeaveRoom(); }
void FrontEndNetwork::ResetWeek() { Net().ResetWeek(); }
