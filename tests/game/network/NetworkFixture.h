// The network manager over a recording double of the game side (movies, race state, cars,
// catalogue, profile), with a scripted matching provider that lists the rooms and friends
// a test gives it and records the rooms joined and created. The network
// core itself is the library's: its event queues, messaging and packet slots.
#pragma once

#include "game/network/NetworkManager.h"
#include "game/network/NetGameWorld.h"
#include "net/game/GameMessages.h"
#include "support/net/FakeMatching.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class RecordingNetGame : public NetGameWorld {
 public:
  const char* CurrentStateName() override { return stateName.c_str(); }
  bool RaceLoaded() override { return loaded; }
  void PauseRace(int reason) override { Record("PauseRace(" + std::to_string(reason) + ")"); }
  void PlayerDisconnected(const char* name) override { Record(std::string("PlayerDisconnected(") + name + ")"); }
  int CurrentMenu() override { return menu; }
  void SetCurrentMenu(int m) override { Record("SetCurrentMenu(" + std::to_string(m) + ")"); }
  void EndTrackPreview() override { Record("EndTrackPreview"); }
  bool MovieLoaded(int file) override { return file == 4 || (file == 13 && resultMovieLoaded); }
  void Invoke(int file, const char* function, swfcore::as_value* args, int count) override;
  const char* LocalisedString(int id) override;
  int LapCount() override { return laps; }
  int PadActionWord() override { return pad; }
  bool CarExists(int index) override { return cars.count(index) != 0; }
  // Each car at its own race index unless moved.
  int CarOfRaceIndex(int raceIndex) override {
    if (moved.count(raceIndex)) return moved[raceIndex];
    return cars.count(raceIndex) ? raceIndex : -1;
  }
  bool CarHasControl(int index) override { return cars.count(index) != 0; }
  void BuildCarState(int index, NetCarStruct& state) override;
  void BuildPlayerCarState(RaceCar*, NetCarStruct& state) override;
  void BuildCarInput(int index, NetCarStruct&) override { Record("BuildCarInput(" + std::to_string(index) + ")"); }
  void BuildPlayerCarInput(RaceCar*, NetCarStruct& state) override;
  void HandleCarState(int index, NetCarStruct& state) override;
  void HandleCarInput(int index, NetCarStruct&) override { Record("HandleCarInput(" + std::to_string(index) + ")"); }
  void HandleCarInputValues(int index, const int (&)[7]) override { Record("CarInput(" + std::to_string(index) + ")"); }
  void ApplyCarStateMessage(int index, const tMsgCarStateData&) override { Record("CarState(" + std::to_string(index) + ")"); }
  void SetAIControl(int index) override { Record("SetAIControl(" + std::to_string(index) + ")"); }
  void SetCarControls(int index, const int (&)[9], const int (&)[10]) override {
    Record("SetCarControls(" + std::to_string(index) + ")");
  }
  void SetNitroLevel(int index, int level) override {
    Record("SetNitroLevel(" + std::to_string(index) + "," + std::to_string(level) + ")");
  }
  void SetCurrentLap(int index, int lap) override {
    Record("SetCurrentLap(" + std::to_string(index) + "," + std::to_string(lap) + ")");
  }
  void RemoveCar(int index) override { Record("RemoveCar(" + std::to_string(index) + ")"); }
  std::string ProfilePlayerName() override { return profileName; }
  int SelectedCarId() override { return selectedCar; }
  int CarInfo(int carId, int field) override;
  std::vector<int> CarList(int lowest, int highest) override;
  std::string CarDisplayName(int carId) override { return "car" + std::to_string(carId); }
  int RankForXP(int points) override { return points / 100 + 1; }

  void Record(const std::string& call) { calls.push_back(call); }
  // The recorded calls whose text starts with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) const;
  int Count(const std::string& prefix) const { return static_cast<int>(Calls(prefix).size()); }

  std::string stateName = "GS_MenuMain";
  bool loaded = true;
  bool resultMovieLoaded = true;
  int menu = 4;
  int laps = 3;
  int pad = 0;
  std::set<int> cars;
  std::map<int, int> moved;  // race index -> place, for cars after one that left
  std::string profileName = "Anna";
  int selectedCar = 7;
  std::map<int, int> carClasses;  // car id -> class
  std::vector<std::string> calls;
  // The position each car's state was built at (x), by race index; -1 the player's car.
  std::map<int, float> carX;
  int handledStates = 0;
};

// A matching provider whose room list and friend list the test writes.
class RoomMatching : public FakeMatching {
 public:
  std::vector<tRoomInfo> GetRoomList() override { return rooms; }
  std::vector<tFriendInfo> GetFriendsList(bool) override;
  int JoinRoomInternal(unsigned long long room) override {
    joined.push_back(room);
    return 0;
  }
  int CreateJoinRoomInternal(bool, CRoomAttributes& attributes) override {
    created.push_back(attributes);
    return 0;
  }
  std::vector<tRoomInfo> rooms;
  std::set<std::string> friends;
  std::vector<unsigned long long> joined;
  std::vector<CRoomAttributes> created;
};

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  NetworkManager& Net() { return *NetworkManager::GetInstance(); }
  // A LAN room's description; private rooms have attribute 2 set.
  static tRoomInfo Room(unsigned long long id, const char* host, int members, bool isPrivate = false, int track = 0,
                        bool ai = false);
  // Adds a player record with its name and car (as its lobby information would).
  PlayerInfo* AddRemote(int member, const char* name, int carId = 3);
  // Queues a game message as received from a member.
  template <class T>
  T* Received(int sender);
  void Queue(CMessage* message);

  RecordingNetGame game;
  std::unique_ptr<RoomMatching> matching;
};

template <class T>
T* NetworkManagerTest::Received(int sender) {
  const int local = matching->GetMemberId();
  matching->SetLocalMember(sender);
  T* message = static_cast<T*>(CMessage::CreateMessage(T::TypeName(), true));
  matching->SetLocalMember(local);
  return message;
}

// The wall clock of the game header files, set by the tests; installed by the manager's
// fixture, or by InstallTestClock (null puts the real clock back).
void SetTestClockMs(long ms);
void InstallTestClock(bool install);
