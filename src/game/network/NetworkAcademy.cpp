// The weekly challenge (a solo time trial on the week's car and track, with a weekly
// ranking) and the online leaderboard query of the multiplayer menus. The challenge's data
// lives in the online provider's weekly-challenge component; without the online provider
// or that component every call here does nothing (the car and track answer -1).
#include "game/network/NetworkManager.h"
#include "game/network/NetworkRoomNames.h"
#include "game/network/NetGameWorld.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/OnlineClient.h"
#include "net/vexnet/VexnetSocial.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_value.h"

#include <cstdio>
#include <string>
#include <strings.h>

namespace {

// Gives the weekly challenge and the leaderboard menus their way to the online provider's
// components, which are looked up afresh on each call and not kept, so a change of provider takes
// effect at once. Paging through the weeks only sends a request and raises
// m_academyRefreshPending; RefreshAcademyLeaderboard pushes whatever ranking the client then holds
// to the movie. Starting the solo race adds the local player first, then fills in the race fields
// and switches the menu last.
net::AcademyClient* Academy() { return NetworkManager::OnlineAcademy(); }

// The social components of the online provider, while it is the matching provider chosen.
net::VexnetSocial* OnlineSocial() {
  // An existing instance is not enough: while another provider is chosen the answer is null, and
  // the callers then leave the components alone.
  const CMatching::MATCHING_PROVIDERS chosen = CMatching::GetMatchingProvider();
  if (chosen != CMatching::MATCHING_PROVIDER_VEXNET && chosen != CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED) return nullptr;
  CMatchingVexnet* online = CMatchingVexnet::Instance();
  return online != nullptr ? online->Social() : nullptr;
}

}  // namespace

net::AcademyClient* NetworkManager::OnlineAcademy() {
  net::VexnetSocial* social = OnlineSocial();
  return social != nullptr ? social->Academy() : nullptr;
}

net::LeaderboardClient* NetworkManager::OnlineLeaderboard() {
  net::VexnetSocial* social = OnlineSocial();
  return social != nullptr ? social->Leaderboard() : nullptr;
}

int NetworkManager::GetAcademyCar() {
  net::AcademyClient* academy = Academy();
  return academy != nullptr ? academy->CarId() : -1;
}

int NetworkManager::GetAcademyTrack() {
  net::AcademyClient* academy = Academy();
  return academy != nullptr ? academy->Track() : -1;
}

void NetworkManager::IncAcademyTrack() {
  net::AcademyClient* academy = Academy();
  if (academy == nullptr) return;
  const int track = academy->Track();
  // Tracks are numbered 1 to 12: 12, and anything outside 0..11, wraps to 1.
  academy->SetTrack(track >= 0 && track <= 11 ? track + 1 : 1);
}

void NetworkManager::SetAcademyTrack(int track) {
  if (net::AcademyClient* academy = Academy()) academy->SetTrack(track);
}

void NetworkManager::ResetWeek() {
  if (net::AcademyClient* academy = Academy()) academy->SetSelectedWeek(academy->CurrentWeek());
}

void NetworkManager::AcademyLeaderboardRefresh(int week, bool aroundPlayer) {
  net::AcademyClient* academy = Academy();
  if (academy == nullptr) return;
  // The pending flag goes up only when there is a client to ask, and before the request is sent;
  // without a client it keeps its old value.
  m_academyRefreshPending = true;
  if (aroundPlayer) {
    academy->SendGetRankingAround(week, 5);
  } else {
    academy->SendGetRankingTop(week, 10, 0);
  }
}

void NetworkManager::AcademyGoNextWeek() {
  net::AcademyClient* academy = Academy();
  if (academy == nullptr) return;
  const int week = academy->SelectedWeek();
  // At the current week the same week is asked for again: with current week 12, selected 11 gives
  // 12 and selected 12 stays 12. The new week travels only in the request, and the kind of the
  // last ranking, top or around the player, is kept.
  AcademyLeaderboardRefresh(week < academy->CurrentWeek() ? week + 1 : week, academy->LastRankingAround());
}

void NetworkManager::AcademyGoPreviousWeek() {
  net::AcademyClient* academy = Academy();
  if (academy == nullptr) return;
  const int week = academy->SelectedWeek();
  AcademyLeaderboardRefresh(week > 1 ? week - 1 : week, academy->LastRankingAround());
}

void NetworkManager::RefreshAcademyLeaderboard() {
  net::AcademyClient* academy = Academy();
  if (academy == nullptr) return;
  char start[32] = {};
  char end[32] = {};
  Game::FormatDate(academy->PeriodStart(), start);
  Game::FormatDate(academy->PeriodEnd(), end);
  char period[80] = {};
  std::snprintf(period, sizeof period, "%s - %s", start, end);
  const int week = academy->SelectedWeek();
  // The two flags use the same bounds as the previous and next week calls, so the movie learns
  // whether a step would really change the week.
  swfcore::as_value header[3] = {swfcore::as_value(period), swfcore::as_value(week > 1),
                                 swfcore::as_value(week < academy->CurrentWeek())};
  Invoke("setAcademyWeek", header, 3);

  const std::string user = SignedInName();
  const int size = academy->RankingSize();
  // Ten rows go out whatever the size of the ranking: with three entries, rows 0 to 2 carry data
  // and rows 3 to 9 carry dashes.
  for (int i = 0; i < 10; ++i) {
    swfcore::as_value row[5];
    row[0] = swfcore::as_value(i);
    if (i < size) {
      const char* name = academy->EntryName(i);
      char time[32] = {};
      Game::FormatPrecisionTimeNotFake(static_cast<unsigned>(academy->EntryScore(i)), time);
      row[1] = swfcore::as_value(academy->EntryPosition(i));
      row[2] = swfcore::as_value(name != nullptr ? name : "");
      row[3] = swfcore::as_value(time);
      // Names are compared without regard to case; an entry without a name is shown empty and
      // never counts as the user's own.
      row[4] = swfcore::as_value(name != nullptr && strcasecmp(name, user.c_str()) == 0);
    } else {
      row[1] = swfcore::as_value("-");
      row[2] = swfcore::as_value("-");
      row[3] = swfcore::as_value("-");
      row[4] = swfcore::as_value(false);
    }
    Invoke("addAcademyEntry", row, 5);
  }
}

void NetworkManager::UploadAcademyScore(int timeMs) {
  if (net::AcademyClient* academy = Academy()) academy->UploadScore(timeMs, 5);
}

void NetworkManager::InitAcademyRace(int trackId, int carIndex) {
  // The front of the list is taken as the solo player, so that player must have been added before;
  // with an empty list only the track, the race flag and the car are set.
  if (!m_players.empty()) {
    PlayerInfo* first = m_players.front();
    first->m_gridSlot = 0;
    first->m_lobbyReadySent = true;
    first->m_loaded = true;
    first->m_simulatesAI = true;
  }
  m_trackId = trackId;
  m_academyRace = true;
  NetGameWorld::Current().SetRaceCarIndex(carIndex);
}

void NetworkManager::StartAcademyRace() {
  NetGameWorld& game = NetGameWorld::Current();
  const int track = GetAcademyTrack();
  const int carIndex = game.CarIndexOf(GetAcademyCar());
  const int local = LocalMemberId();
  AddPlayer(local, true);
  InitAcademyRace(track, carIndex);
  if (PlayerInfo* player = FindPlayer(local)) {
    player->m_finished = false;
    player->m_gridSlot = 0;
  }
  m_academyRaceDone = false;
  game.SetCurrentMenu(MENU_RACE_FIRST);
}

void NetworkManager::QueryLeaderboard(int kind, bool aroundPlayer, int trackIndex) {
  m_leaderboardKind = kind;
  net::LeaderboardClient* board = OnlineLeaderboard();
  if (board == nullptr) return;
  int number = 0;
  int type = 1;
  // Kind 1 asks for one track: if NetworkTrackIdOf gives 3, number 4 is requested with type 2.
  // Other kinds ignore trackIndex and request number 0 with type 1. SetKind comes before the send
  // because the request itself does not carry the kind.
  if (kind == 1) {
    number = NetworkTrackIdOf(trackIndex) + 1;
    board->SetKind(0);
    type = 2;
  } else {
    board->SetKind(2);
  }
  if (aroundPlayer) {
    board->SendRankGetAroundPlayer(number, 5, type);
  } else {
    board->SendRankGet(number, 0, 10, type, true);
  }
}
