// The network game of a race as the cars, the AI, the level objects and the race state
// ask it: the room's players and AI cars, the race's messages to the other devices, its
// finishing table and the flags it keeps between the lobby and the race. The network
// game (game/network) sits above all of them and puts its own answers in place at load;
// until it does a race is a local one: no players, no AI hosting, nothing sent, an empty
// table.
//
//   RaceNetwork::Current().SendLap(car, lap);   // a car's call
//   RaceNetwork::Install(&double);              // a test watches the race's calls...
//   RaceNetwork::Install(nullptr);              // ...and hands them back to the network game
//
// Whether a network game is on, the matching provider and the local member id are the
// network root's (net/core) and are asked there. Render thread only.
#pragma once

#include <cstdint>
#include <vector>

class RaceNetwork {
 public:
  virtual ~RaceNetwork() {}

  // The room's human players, whether the room adds AI cars and how many it holds, whether
  // every AI car drives in the multiplayer mode, and whether this device hosts the AI cars.
  virtual int PlayerCount() { return 0; }
  virtual bool RoomAddsAI() { return false; }
  virtual int AICount() { return 0; }
  virtual bool MultiplayerAIMode() { return false; }
  virtual bool HostsAICars() { return false; }
  // Every player of the room has loaded the race.
  virtual bool AllPlayersLoaded() { return true; }
  // The room's track; reading it registers the race's car-state and sync-point streams,
  // which UnregisterCarStream frees.
  virtual int RoomTrackId() { return -1; }
  virtual void UnregisterCarStream() {}

  // The weekly-challenge race flag, and the connection-lost flag that the first update
  // after loading turns into a pause.
  virtual bool AcademyRace() { return false; }
  virtual void SetAcademyRace(bool) {}
  virtual bool PendingConnectionLost() { return false; }
  virtual void SetPendingConnectionLost(bool) {}
  virtual void ResumeGame() {}
  // The car-state watchdog starts again from the race's end.
  virtual void ClearSyncWatchdog() {}

  // The race's messages to the other devices: a car's lap, a finisher's total time (a
  // finisher is a member id, or minus the race index of an AI car), the player's nitro
  // level, the skipped track preview, and the player's car control (the nine words of the
  // control settings and the ten tuning levels, which the local player's record takes too).
  virtual void SendLap(int /*car*/, int /*lap*/) {}
  virtual void SendTotalTime(int /*finisher*/, int /*timeMs*/) {}
  virtual void SendNitroLevel(int /*car*/, int /*level*/) {}
  virtual void SendSkipTrackPreview() {}
  virtual void SendCarControl(const uint32_t* /*words9*/, const int* /*tuning10*/) {}

  // The finishing table: emptied for a new race, a finish entered (notify: the menus hear
  // of it), and the local player's 1-based position by race time (entries with a time of
  // 0 or less keep their places; 0 when not listed).
  virtual void InitRaceResult() {}
  virtual void ReceiveCompleteRace(int /*timeMs*/, int /*finisher*/, bool /*notify*/) {}
  virtual int LocalFinishPosition() { return 0; }

  // The win page's results: the weekly-challenge score upload and its done flag, the
  // online leaderboard's entries (board, type, score, extra values) and their sending, the
  // stored experience (negative: none), the main character's new experience, the
  // published player parameters, the local ready flag, and the local player's name in the
  // player list ("" when not listed) and experience.
  virtual void UploadAcademyScore(int /*timeMs*/) {}
  virtual void SetAcademyResult(bool) {}
  virtual void AddScoreEntry(int /*board*/, int /*kind*/, int /*score*/, const std::vector<int>& /*extras*/) {}
  virtual void SendHighScore() {}
  virtual int StoredXP() { return -1; }
  virtual void SetMainCharacterXP(int) {}
  virtual void UpdatePlayerParam() {}
  virtual void SetLocalReady(bool) {}
  virtual const char* LocalPlayerName() { return ""; }
  virtual void SetLocalPlayerXP(int) {}

  static RaceNetwork& Current();
  // A test's network in place of the game's; null hands the calls back.
  static void Install(RaceNetwork* network);
  // The network game's own answers, put in place at load (null: a local race again).
  static void SetGameNetwork(RaceNetwork* network);
};
