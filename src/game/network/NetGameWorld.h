// What network play asks of the game around it: the current state and menu, the race
// state and its pages, the menu movies, the race cars, the car catalogue, the profile
// and the strings. The default implementation answers from the game's own objects (the
// hub, the state stack, the race state, the Flash manager, the track scene's cars, the
// catalogue and the current profile); tests, the network peer and the fuzzer install
// their own to see every movie call and car call and to play a race without a scene:
//
//   NetGameWorld::Install(&recorder);        // every movie call and car call recorded
//   NetworkManager::GetInstance()->Update(16);
//   NetGameWorld::Install(nullptr);          // back to the game's own objects
//
// Render thread only.
#pragma once

#include <string>
#include <vector>

class NetCarStruct;
class RaceCar;
struct tMsgCarStateData;
namespace swfcore {
class as_value;
}

class NetGameWorld {
 public:
  virtual ~NetGameWorld() {}

  // The installed implementation, or the game's own when none is.
  static NetGameWorld& Current();
  static void Install(NetGameWorld* world);

  // The current state's name ("GS_Race", "GS_MenuMain"), "" without one.
  virtual const char* CurrentStateName();
  // The race state has finished loading.
  virtual bool RaceLoaded();
  // The race state pauses into its in-game menu (12 connection lost, 9 signed in elsewhere).
  virtual void PauseRace(int reason);
  // GS_Race::MultiMsgPlayerDisconnected.
  virtual void PlayerDisconnected(const char* name);
  virtual int CurrentMenu();
  virtual void SetCurrentMenu(int menu);
  virtual void EndTrackPreview();
  // The movie of a Flash file table row is loaded.
  virtual bool MovieLoaded(int flashFile);
  // A function on the movie's _root.
  virtual void Invoke(int flashFile, const char* function, swfcore::as_value* args, int count);
  virtual const char* LocalisedString(int id);
  // The race's lap count.
  virtual int LapCount();
  // Action word 1 of pad 0.
  virtual int PadActionWord();

  // The race cars, by their place in the race's car list (which closes up when a player
  // leaves): whether one exists and what is done to it.
  virtual bool CarExists(int carIndex);
  // The place of the car that started the race at that index (what cars send of
  // themselves); -1 when none is left.
  virtual int CarOfRaceIndex(int raceIndex);
  virtual bool CarHasControl(int carIndex);
  virtual void BuildCarState(int carIndex, NetCarStruct& state);
  virtual void BuildPlayerCarState(RaceCar* car, NetCarStruct& state);
  virtual void BuildCarInput(int carIndex, NetCarStruct& state);
  virtual void BuildPlayerCarInput(RaceCar* car, NetCarStruct& state);
  virtual void HandleCarState(int carIndex, NetCarStruct& state);
  virtual void HandleCarInput(int carIndex, NetCarStruct& state);
  virtual void HandleCarInputValues(int carIndex, const int (&input)[7]);
  virtual void ApplyCarStateMessage(int carIndex, const tMsgCarStateData& state);
  // Control type 1: the car drives itself to the end.
  virtual void SetAIControl(int carIndex);
  // The nine control settings and the ten tuning levels (no sponsor); the seven received
  // input values are zeroed.
  virtual void SetCarControls(int carIndex, const int (&settings)[9], const int (&upgrades)[10]);
  virtual void SetNitroLevel(int carIndex, int level);
  virtual void SetCurrentLap(int carIndex, int lap);
  // TrackScene::RemoveCar(car, true).
  virtual void RemoveCar(int carIndex);

  // The catalogue and the current profile.
  virtual std::string ProfilePlayerName();
  virtual int SelectedCarId();
  // Car information of a car id (11 class, 42 colour number, 43 decal, 59 + 3k colours).
  virtual int CarInfo(int carId, int field);
  virtual std::vector<int> CarList(int lowestClass, int highestClass);
  virtual std::string CarDisplayName(int carId);
  virtual int RankForXP(int points);
  // The catalogue index of a car id (-1 unknown) and the hub's car for the next race.
  virtual int CarIndexOf(int carId);
  virtual void SetRaceCarIndex(int carIndex);
};

