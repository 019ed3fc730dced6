// The road traffic of a race: the catalogue of traffic car models (".traffic" packs) and a
// pool of seven traffic cars kept recycling. A car far behind the player, or far ahead out
// of sight, is switched off; on a timer a free car is placed on a traffic line about 32000
// units ahead of the player. The slow-car sound follows the traffic near the player.
//
//   TrafficManager* traffic = Game::GetTrafficMgr();
//   traffic->InitCarMng();              // the catalogue, once at start-up
//   traffic->InitTraffic(scene);        // the pool, at track load (after the race cars)
//   traffic->m_isEnabled = true;        // the race pages switch it on and off
//   traffic->UpdateTraffic(dt);         // every race frame
//   traffic->Uninit();                  // the pool deleted with the track scene
//
// Render thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vector3d.h"
#include "game/career/BaseCarManager.h"
#include "platform/hub/Singleton.h"

class NavLine;
class TrackScene;
class TrafficCar;

class TrafficManager : public BaseCarManager, public Singleton<TrafficManager> {
 public:
  enum { POOL_SIZE = 7, LINE_SLOTS = 33 };
  static const int SFX_SLOW_CAR = 72;

  TrafficManager();
  ~TrafficManager() override;

  using BaseCarManager::InitCarMng;
  void InitCarMng() { BaseCarManager::InitCarMng(nullptr, ".traffic"); }
  int GetMaxFileIds() override { return 3; }
  int GetInfoId() override { return -1; }
  int GetObjectId() override { return 2; }
  int GetTorqueId() override { return 1; }
  int GetAttributeId() override { return 0; }
  int GetDecalId() override { return -1; }
  int GetStringId() override { return -1; }

  void InitTraffic(TrackScene* scene);
  void UpdateTraffic(int dt);
  void ResetTraffic();
  void Uninit();
  TrafficCar* GetTrafficCar(int i) const;
  int GetTrafficCount() const { return static_cast<int>(m_trafficCars.size()); }
  bool AddTrafficCar(bool despawnAtEnd, int line, const strova::core::vector3df& pos, int model);
  int GetFreeTrafficCarId(bool hasModel, int model);

  // The pool's models, pool car 0 first, as InitTraffic draws them (without building
  // cars): the reserved models of the traffic lines at the high end.
  std::vector<int> DrawPoolModels();
  // The same over given traffic lines and choices.
  static std::vector<int> DrawModels(const std::vector<NavLine*>& lines, const std::vector<int>& choices);
  // The models the free part of the pool is drawn from: the track id's row, else every
  // catalogue model but 0.
  std::vector<int> Choices(int trackId) const;
  // The wait before the next spawn at this player speed.
  static int SpawnPeriod(int trackPeriod, float speed);
  // The four models of a track id's row, or none outside 1 to 13.
  static const int* SpecifiedTraffic(int trackId);

  // This module's random source: tests set and read the seed.
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();

  bool m_isEnabled;
  std::vector<TrafficCar*> m_trafficCars;
  int m_spawnTimer;
  int m_carsOnLine[LINE_SLOTS];
  std::vector<int> m_soundVoices;
  TrackScene* m_scene;

 private:
  void RemoveFarCars();
  void Spawn(int dt);
  void UpdateSounds();
};

// Per track id 1 to 13, the four models the free part of the pool is drawn from.
extern const int aSPECIFIEDTRAFFICBYTRACK[13][4];
