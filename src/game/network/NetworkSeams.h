// What network play asks of its neighbours: the game side (the current state and menu,
// the race state and its pages, the menu movies, the race cars, the car catalogue, the
// profile, the strings) and the online lobby's provider.
//
// The game side is built: with nothing installed, NetGame answers from the hub, the
// state stack, the race seams, the Flash manager, the track scene's cars, the catalogue
// and the current profile. Tests install recording doubles:
//
//   seam::SetNetGame(&recorder);            // every movie call and car call recorded
//   NetworkManager::GetInstance()->Update(16);
//   seam::SetNetGame(nullptr);               // back to the hub
//
// The online lobby answers from the online provider (NetworkLobbyProvider.cpp) and its
// sign-in and login profile (NetworkLobbySignIn.cpp); off the online provider it has no
// members, no friends and sends nothing. Render thread only.
#pragma once

#include <string>
#include <vector>

class NetCarStruct;
class RaceCar;
namespace net {
class AcademyClient;
class LeaderboardClient;
}
struct tMsgCarStateData;
namespace swfcore {
class as_value;
}

namespace seam {

class NetGame {
 public:
  virtual ~NetGame() {}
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

// One member of the online lobby.
struct LobbyMember {
  int memberId = 0;
  std::string name;
  std::string params;
};

// The online lobby's provider (CMatchingVexnet) and its login observer. Without the online
// provider (another one chosen) the lobby has no members, no friends and sends nothing.
class OnlineLobby {
 public:
  virtual ~OnlineLobby() {}
  virtual bool IsHost();
  virtual bool IsFriendWith(const char* name, bool onlineOnly);
  // The signed-in user name of the sign-in object.
  virtual std::string LoginUserName();
  virtual std::vector<LobbyMember> Members();
  virtual bool HasMember(int member);
  // The names of the friends online.
  virtual std::vector<std::string> FriendsList();
  virtual void SetPlayerParam(const char* text, bool send);
  virtual void SendSetPlayerStatus(int status);
  virtual void StartGame();
  virtual void SearchRoomsOf(const char* hostName);
  virtual void SendFriendInvite(const char* name);
  virtual void SendFriendsGameInvite(const char* name);
  virtual void KickMember(int member);
  // The room's attributes with binary attribute 3 the host's name (16 bytes).
  virtual void SendGameParameters(const char* hostName);
  virtual bool IsGameStarting();
  virtual void SetGameStarting(bool starting);
  virtual void SetGameVersion(const char* version);
  virtual void ClearInternalEvents();
  // Lobby-internal events (11 game start, 12 lobby connection lost), tested and removed.
  virtual bool TakeInternalEvent(int event);
  // The sign-in observer has the server configuration.
  virtual bool LoginConfigLoaded();
  // The login profile's remember-password byte.
  virtual bool RememberLogin();
  // Saves "profile.sav" after a sign-in: the signed-in user name and password when
  // remembered, empty texts otherwise.
  virtual void SaveLoginProfile(bool remember);
  // The leaderboard's ranking around the player on board 0 (count 0, type 1), its kind
  // written first.
  virtual void RequestRanking(int kind);
  // The provider's weekly-challenge and leaderboard components; null off the online
  // provider or when the component was not made.
  virtual net::AcademyClient* Academy();
  virtual net::LeaderboardClient* Leaderboard();
};

NetGame& NetGameSide();
OnlineLobby& Lobby();
// Null puts the defaults back.
void SetNetGame(NetGame*);
void SetOnlineLobby(OnlineLobby*);

}  // namespace seam
