// A race world for tests: the cars and traffic it is given, the events fired (recorded
// with their values), event amounts set by the test, no camera unless placed and no
// collectibles.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/car/RaceWorld.h"

namespace cartest {

// Stands in for the race around a car: queries about cars, traffic, camera and race state mostly
// answer from public fields that a test fills, while calls that would change the race are appended
// to lists, counted or kept as text for checking afterwards. The cars are plain pointers that this
// world does not delete, so their owner has to keep them alive while the code under test can ask
// for them.
struct FiredEvent {
  int event;
  float distance, cash, nitro;
};

class RecordingRaceWorld : public RaceWorld {
 public:
  RaceCar* Player(int i) override { return i >= 0 && i < static_cast<int>(cars.size()) ? cars[i] : nullptr; }
  int PlayerCount() override { return static_cast<int>(cars.size()); }
  TrafficCar* Traffic(int i) override { return i >= 0 && i < static_cast<int>(traffic.size()) ? traffic[i] : nullptr; }
  // Lets the reported count differ from the list: with trafficCount 5 and two entries the count is
  // 5, while Traffic(2) to Traffic(4) return null.
  int TrafficCount() override { return trafficCount >= 0 ? trafficCount : static_cast<int>(traffic.size()); }
  bool AdrenalineActive() override { return adrenaline; }
  bool OppositeSideDriving() override { return opposite; }
  // The car is dropped, so events of several cars share one list in firing order with nothing to
  // tell them apart.
  void FireScriptedEvent(RaceCar*, int event, float distance, float cash, float nitro) override {
    fired.push_back({event, distance, cash, nitro});
  }
  // The key is looked up with count first because operator[] would insert an entry for an event
  // the test never set.
  float EventCash(int event) override { return cashOf.count(event) ? cashOf[event] : 0.0f; }
  float EventNitro(int event) override { return nitroOf.count(event) ? nitroOf[event] : 0.0f; }
  bool HasCamera() override { return camera; }
  vec CameraPosition() override { return cameraAt; }
  bool InViewFrustum(const strova::core::aabbox3df&) override { return inView; }
  int CameraFollowedIndex() override { return -1; }
  int CollectibleCount() override { return 0; }
  vec CollectiblePosition(int) override { return vec(); }
  int CollectibleLap(int) override { return -1; }
  int CollectibleLane(int, int) override { return -1; }
  int ClosestCollectible(RaceCar*, float* distance) override {
    if (distance) *distance = 0;
    return -1;
  }
  void SetCurrentMenu(int menu) override { menus.push_back(menu); }
  void RespawnCheckpoints() override { ++checkpointRespawns; }
  void ReleaseCollectedItems(RaceCar* car) override { released.push_back(car); }
  void SetScriptTimeText(const char* text) override { timeText = text; }

  int count(int event) const {
    int n = 0;
    for (const FiredEvent& f : fired) n += f.event == event;
    return n;
  }

  std::vector<RaceCar*> cars;
  std::vector<TrafficCar*> traffic;
  int trafficCount = -1;  // what the scene reports, -1: the pool's size
  bool adrenaline = false, opposite = false, camera = false, inView = true;
  vec cameraAt;
  std::map<int, float> cashOf, nitroOf;
  std::vector<FiredEvent> fired;
  std::vector<int> menus;
  int checkpointRespawns = 0;
  std::vector<RaceCar*> released;
  std::string timeText;
};

}  // namespace cartest
