// What the multiplayer page and the multiplayer result page ask of network play: the
// lobby's slots, a connection with a matching provider and its end, the next race's search
// for the last host, the room flags kept between races, the weekly challenge's track, and
// the finishing table's counts.
//
//   MultiplayerNetworkPlay().UpdateSlot(0);   // a page's call
//   SetMultiplayerNetwork(&recorder);         // tests: see the pages' calls in order
//   SetMultiplayerNetwork(nullptr);           // back to network play
//
// The default is the game's NetworkManager, the matching provider, the online provider's
// lobby and weekly challenge, the network player list and the network root. Providers: 0
// none, 1 local network, 2 Bluetooth, 3 online lobby. Render thread only.
#pragma once

class MultiplayerNetwork {
 public:
  virtual ~MultiplayerNetwork() {}
  // The chosen matching provider, another chosen, and the current one ended.
  virtual int MatchingProvider();
  virtual void SetMatchingProvider(int provider);
  virtual void TerminateMatching();
  virtual void SetIsOnlineGame(bool online);
  virtual void InitConnection(int provider);
  virtual void TerminateConnection();
  // A lobby slot's line of the multiplayer movie is written again.
  virtual void UpdateSlot(int slot);
  virtual void SetMainCharacterXP(int xp);
  // The online lobby's game-starting flag goes down.
  virtual void ClearGameStarting();
  // This device hosted the last race; CopyHostedLastRace keeps that for the next lobby.
  virtual bool HostedLastRace();
  virtual void CopyHostedLastRace();
  virtual void SetSearchingLastHost(bool searching);
  // Play-now and search-by-name are both cleared.
  virtual void ClearRoomSearchFlags();
  virtual void ClearReady();
  virtual void UpdatePlayerParam();
  virtual void SearchRoomLastHost();
  // The room's lock goes, the room opens again (reopen: to the players of the last race).
  virtual void ClearRoomLocked();
  virtual void OpenRoom(bool reopen);
  virtual void ClearAIInfo();
  virtual void LeaveRoom();
  // The weekly challenge: its state cleared, its data asked for, its track.
  virtual void ClearAcademyState();
  virtual void InitAcademy();
  virtual int GetAcademyTrack();
  virtual void SetAcademyTrack(int track);
  virtual bool AcademyRace();
  // The network player list is emptied.
  virtual void ResetPlayers();
  // The room's human players and the finishers of the race's table.
  virtual int PlayerCount();
  virtual int FinisherCount();
};

MultiplayerNetwork& MultiplayerNetworkPlay();
// Null puts network play back.
void SetMultiplayerNetwork(MultiplayerNetwork* network);
