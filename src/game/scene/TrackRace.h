// The race state (GS_Race) and the network game (NetworkManager) as the track scene asks
// them while it builds and runs a race. Both sit above the scene, so the hub puts their
// answers in place at load (TrackScene::SetRace); with none in place, or after
// TrackScene::SetRace(nullptr), the race is a local one with no race state to ask: no
// network game, no race-ended flag, nothing to reset or send. Render thread only.
#pragma once

class RaceCar;
struct PlayerInfo;

class TrackRace {
 public:
  virtual ~TrackRace() {}
  // The network game is on, its human player count, this device hosts, and the
  // single-car flag (the race has the player's car only and uses no player records).
  virtual bool IsMultiplayer() { return false; }
  virtual int HumanPlayerCount() { return 0; }
  virtual bool IsHost() { return false; }
  virtual bool SingleCarFlag() { return false; }
  // The network game's index of the local member (-1 absent).
  virtual int LocalPlayerIndex() { return -1; }
  // A player record's car id, grid place and paint record; false when there is no such
  // record. SetPlayerSlot writes its race slot.
  virtual bool PlayerRecord(int /*index*/, int& /*carId*/, int& /*gridPlace*/, PlayerInfo*& /*info*/) { return false; }
  virtual void SetPlayerSlot(int /*index*/, int /*slot*/) {}
  // The network game moves the remote players' cars (nothing in a local race).
  virtual void UpdateNetworkPlayerCar(int /*dt*/, RaceCar* /*player*/) {}
  // The race state's race-ended flag, and GS_Race::ResetRace when the state exists.
  virtual bool RaceEnded() { return false; }
  virtual void ResetRace() {}
};
