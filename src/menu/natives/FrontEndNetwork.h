// What the front end's natives and the main menu's frame and commands ask of network play:
// connecting with a matching provider and ending the connection, the search flags, the
// rooms, readiness and the start, the published player parameters, the automatic start's
// host and lobby-return flags, the weekly challenge's week, and which matching provider
// runs.
//
//   FrontEndNetworkPlay().InitConnection(3);   // the online lobby
//   SetFrontEndNetwork(&recorder);             // tests: see the connection calls
//   SetFrontEndNetwork(nullptr);               // back to network play
//
// The default is the game's NetworkManager and the matching provider. The main menu's
// commands reach network play only through here: they also see the race car, whose
// player record shares its name with network play's. Render thread only.
#pragma once

class FrontEndNetwork {
 public:
  virtual ~FrontEndNetwork() {}
  // Providers: 1 local Wi-Fi, 2 Bluetooth, 3 online lobby; -1 the current one.
  virtual void InitConnection(int provider);
  virtual void TerminateConnection();
  // The chosen matching provider.
  virtual int Provider();
  // The current matching provider is running.
  virtual bool MatchingActive();
  // Play-now and search-by-name are both cleared.
  virtual void ClearSearchFlags();
  virtual void UpdatePlayerParam();
  // A network game is running (the career cannot start a race then).
  virtual bool IsMultiplayer();
  virtual bool IsHost();
  virtual void JoinRoom(int room);
  virtual void CreateRoom(int track, bool isPrivate, bool addAI);
  virtual void SetPlayNow(bool playNow);
  virtual void SearchRooms();
  virtual void ToggleReady();
  virtual void StartLobbyGame();
  virtual void LoadRace();
  virtual void LeaveRoom();
  virtual void ResetWeek();
  // The automatic start of a network race: the lobby-return flag the multiplayer page
  // reads when it opens, and the host flag.
  virtual void SetLobbyReturn(bool back);
  virtual void SetHost(bool host);
};

FrontEndNetwork& FrontEndNetworkPlay();
// Null puts network play back.
void SetFrontEndNetwork(FrontEndNetwork* network);
