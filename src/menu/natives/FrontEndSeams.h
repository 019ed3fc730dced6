// What the front-end natives ask of network play, which is not part of the library yet.
// Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

class FrontEndNetwork {
 public:
  virtual ~FrontEndNetwork() {}
  // A network game is running (the career cannot start a race then).
  virtual bool IsMultiplayer() { KESTR_SEAM_WAITING(); return false; }
  // The network manager's room and connection calls of the menu commands.
  virtual void JoinRoom(int /*room*/) { KESTR_SEAM_WAITING(); }
  virtual void CreateRoom(int /*track*/, bool /*isPrivate*/, bool /*addAI*/) { KESTR_SEAM_WAITING(); }
  virtual void SetPlayNow(bool /*playNow*/) { KESTR_SEAM_WAITING(); }
  virtual void ClearSearchFlags() { KESTR_SEAM_WAITING(); }
  virtual void SearchRooms() { KESTR_SEAM_WAITING(); }
  // Providers: 1 local Wi-Fi, 2 Bluetooth, 3 online lobby; -1 the current one.
  virtual void InitConnection(int /*provider*/) { KESTR_SEAM_WAITING(); }
  virtual void TerminateConnection() { KESTR_SEAM_WAITING(); }
  virtual int Provider() { KESTR_SEAM_WAITING(); return 0; }
  virtual bool IsHost() { KESTR_SEAM_WAITING(); return false; }
  virtual bool IsServer() { KESTR_SEAM_WAITING(); return false; }
  // Host on the online lobby: ready and start flags, player parameters, lobby start, ask.
  virtual void StartLobbyGame() { KESTR_SEAM_WAITING(); }
  virtual void LoadRace() { KESTR_SEAM_WAITING(); }
  virtual void ToggleReady() { KESTR_SEAM_WAITING(); }
  virtual void UpdatePlayerParam() { KESTR_SEAM_WAITING(); }
  virtual void LeaveRoom() { KESTR_SEAM_WAITING(); }
  virtual void SetOnlineGame(bool /*online*/) { KESTR_SEAM_WAITING(); }
  virtual void SignOut() { KESTR_SEAM_WAITING(); }
  virtual void ResetWeek() { KESTR_SEAM_WAITING(); }
  virtual bool IsInternetAvailable() { KESTR_SEAM_WAITING(); return false; }
  // The weekly academy challenge.
  virtual void IncAcademyTrack() { KESTR_SEAM_WAITING(); }
  virtual int AcademyTrack() { KESTR_SEAM_WAITING(); return 0; }
  virtual int AcademyCar() { KESTR_SEAM_WAITING(); return 0; }
  // The automatic start of a network race: the lobby-return flag the multiplayer page
  // reads when it opens, and the host flag.
  virtual void SetLobbyReturn(bool /*back*/) { KESTR_SEAM_WAITING(); }
  virtual void SetHost(bool /*host*/) { KESTR_SEAM_WAITING(); }
  // The online login component is ready for a login.
  virtual bool LoginReady() { KESTR_SEAM_WAITING(); return false; }
  // The matching provider is running and has received leaderboard data not yet shown.
  virtual bool MatchingActive() { KESTR_SEAM_WAITING(); return false; }
  virtual bool NewLeaderboardData() { KESTR_SEAM_WAITING(); return false; }
};

FrontEndNetwork& FrontEndNetworkPlay();
// Null puts the waiting seam back.
void SetFrontEndNetwork(FrontEndNetwork* network);

}  // namespace seam
