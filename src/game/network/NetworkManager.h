// NetworkManager: the game's side of network play. It turns the menus' requests (connect
// with a matching provider, search, create, join and leave rooms, ready, start) into calls
// on the matching provider and the network core, keeps the room's players with their cars,
// draws the six lobby slots in the multiplayer movie, runs the networked race (loading,
// AI cars, the car-state stream on packet slot 3, results) and reacts to every event of
// the network layers. One object for the process, reached through GetInstance:
//
//   NetworkManager* net = NetworkManager::GetInstance();
//   net->InitConnection(CMatching::MATCHING_PROVIDER_LOCAL);
//   net->SearchRooms();                 // then CreateRoom or JoinRoom
//   net->Update(frameMs);               // every frame, from the application
//
// The game side it drives (race state, movies, cars, catalogue) is reached through
// NetGameWorld (NetGameWorld.h); the online lobby is the online provider itself
// (CMatchingVexnet), which is there only while it is the matching provider. Render thread
// only.
#pragma once

#include "game/network/PlayerInfo.h"
#include "net/core/CMatching.h"
#include "net/matching/tRoomInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class NetBitStream;
class RaceCar;
namespace net {
class AcademyClient;
class LeaderboardClient;
}  // namespace net
namespace swfcore {
class as_value;
}

class NetworkManager {
 public:
  enum eState : int {
    NS_START = 0,
    NS_SIGNED_IN = 3,
    NS_ROOM_CREATED = 4,
    NS_JOINING = 5,
    NS_SEARCHING = 6,
    NS_LOBBY = 7,
    NS_IDLE = 12,
    NS_WAIT_LOBBY_READY = 14,
    NS_ERROR = -1000
  };
  enum { FLASH_MULTIPLAYER = 4, FLASH_END_RACE_MULTI = 13 };
  enum { MENU_RACE_FIRST = 24, MENU_RACING = 28, MENU_RACING_LAST = 32 };

  static NetworkManager* GetInstance();
  // Tests: back to a freshly constructed manager (the connection is ended first).
  static void ResetForTests();

  NetworkManager();
  ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // Session (NetworkManager.cpp, NetworkManagerUpdate.cpp).
  static bool IsMultiplayer();
  void Update(int frameMs);
  void InitConnection(CMatching::MATCHING_PROVIDERS provider);
  void TerminateConnection();
  void ProcessEvents();
  void ProcessMessages();
  void PauseGame() {}
  void ResumeGame() {}
  // "showErrorMessage" with a localised string and the menu to return to; menu null
  // invokes it with the text alone.
  void ShowErrorMessage(int stringId, const char* menu);
  void ShowErrorText(const char* text, const char* menu);
  void EnterLobby();
  // Invokes a _root function of a movie (file 4 unless given).
  void Invoke(const char* function, swfcore::as_value* args, int count, int flashFile = FLASH_MULTIPLAYER);

  // Rooms (NetworkRooms.cpp).
  void SearchRooms();
  void SearchRoom(const char* hostName);
  void SearchRoomLastHost();
  void UpdateRoomList();
  void RemovePrivateAndFullRooms();
  void UpdateSearching();
  void CreateRoom(int trackIndex, bool isPrivate, bool aiFill);
  bool JoinRoom(int roomIndex);
  void LeaveRoom();
  // The host's start on the online lobby: ready and starting, its parameters published,
  // the lobby's game started and the start asked of the room.
  void StartLobbyGame();

  // Players, parameters and slots (NetworkPlayers.cpp, NetworkSlots.cpp).
  bool AddPlayer(int memberId, bool force);
  bool RemovePlayer(int memberId);
  PlayerInfo* FindPlayer(int memberId);
  int FindPlayerIndex(int memberId);
  int GetPlayerCount() const { return static_cast<int>(m_players.size()); }
  PlayerInfo* GetPlayerInfo(unsigned index);
  bool AllPlayersLoaded() const;
  void ClearPlayerInfo();
  void GetParams(int& carId, unsigned& colour1, unsigned& colour2, unsigned& colour3, int& decal);
  void GetPlayerParam(char* text, size_t size);
  void SendPlayerParam();
  void UpdatePlayerParam();
  void UpdateSlot(int slot);
  void UpdateAllSlots();
  void ToggleReady();
  void SetMainCharacterXP(int points);
  void AddedFriend(const char* name);
  bool InAddedFriends(const char* name) const;
  void CheckVexnetReadyToLoad();
  void OnGetLobbyUserInfo(int memberId);
  void OnLobbyUserInfo(int sender, const struct tMsgLobbyUserInfoData& data);

  // The race (NetworkRace.cpp, NetworkCarStream.cpp, NetworkResults.cpp).
  void RegisterDataStream();
  void UnregisterDataStream();
  static bool sWritePacketData(int member, int packetId, NetBitStream& stream);
  static void sReadPacketData(int member, int packetId, NetBitStream& stream);
  static void sProcessAcknowledgedPacket(int, int) {}
  static void sProcessLostPacket(int, int) {}
  bool WritePacketData(int member, int packetId, NetBitStream& stream);
  void ReadPacketData(int member, int packetId, NetBitStream& stream);
  void UpdateNetworkPlayerCar(int frameMs, RaceCar* playerCar);
  void LoadRace();
  void AskStartGame(bool start);
  int GetStartDelay();
  void InitAICars(NetAIPlayers& cars);
  void AddAIPlayer(int carId);
  void ClearAIInfo();
  void CheckHostForAI();
  void SetCarsControls();
  void RemoveCompletedCars();
  void InitRaceResult();
  bool ReceiveCompleteRace(int timeMs, int id, bool notify);
  void OnLoadRace(const struct tMsgLoadRaceData& data);
  void OnCarControl(const struct tMsgCarControlData& data);
  void OnSyncPing(int sender);
  // The weekly challenge and the online leaderboards (NetworkAcademy.cpp); online provider
  // only. The car id and track number of the week answer -1 without the provider's
  // weekly-challenge component.
  int GetAcademyCar();
  int GetAcademyTrack();
  void IncAcademyTrack();
  void SetAcademyTrack(int track);
  void ResetWeek();
  void AcademyLeaderboardRefresh(int week, bool aroundPlayer);
  void AcademyGoNextWeek();
  void AcademyGoPreviousWeek();
  void RefreshAcademyLeaderboard();
  void UploadAcademyScore(int timeMs);
  void InitAcademyRace(int trackId, int carIndex);
  void StartAcademyRace();
  void QueryLeaderboard(int kind, bool aroundPlayer, int trackIndex);
  // The online provider's weekly-challenge and leaderboard components; null off the online
  // provider or when the component was not made.
  static net::AcademyClient* OnlineAcademy();
  static net::LeaderboardClient* OnlineLeaderboard();
  // The user name the sign-in signed in with, "" without a sign-in.
  static std::string SignedInName();
  // The name is on the matching provider's friend list (online friends only, when asked);
  // only the online provider keeps one.
  static bool IsFriend(const char* name, bool onlineOnly);
  // The room's size: 6 places, 2 with Bluetooth.
  static int RoomSize();
  // The network play clock (S_GetTime, one time base for every file of network play).
  static int ClockMs();
  // The network trace, on with KESTRV9Q_NET_TRACE=1: the movie calls, the car states as
  // they arrive (each car's at most once a second) and the end-of-race rows, logged under
  // the tag "NetTrace", so that a run's log shows what each peer saw.
  static bool TraceOn();
  int LocalMemberId() const;
  bool InRaceState() const;
  // The relay filter the manager installs in the messaging (NetworkSenders.cpp): the host
  // relays a member's message only of a kind a member may send.
  static bool MayRelay(const std::string& kind, int creator);
  // What a received game message names in its payload: a member (its player and car), a
  // car by its place in the race's car list or by its race index, or an AI car's finish.
  struct Named {
    enum Kind { NOTHING, MEMBER, CAR_PLACE, RACE_INDEX, AI_CAR } kind;
    int value;
  };
  // The name of an AI car's result row: the localised pattern with its number.
  std::string AIName(int number) const;

  // Fields, in order.
  int32_t m_state;
  std::vector<tRoomInfo> m_rooms;
  bool m_roomListChanged;
  bool m_academyRace;
  bool m_academyRaceDone;
  bool m_academyRefreshPending;
  int32_t m_trackId;
  int32_t m_trackIndex;
  bool m_aiFill;
  bool m_isHost;
  bool m_gameStarting;
  bool m_ready;
  bool m_playNow;
  bool m_searchByName;
  char m_searchedName[16];
  int32_t m_leaderboardKind;
  std::vector<PlayerInfo*> m_players;
  std::vector<PlayerInfo*> m_aiPlayers;
  std::vector<int32_t> m_pendingRemovals;
  bool m_pauseWhenLoaded;
  NetAIPlayers m_aiCars;
  NetRaceResult* m_raceResult;
  int32_t m_experiencePoints;
  int32_t m_startDelay;
  int32_t m_carStateTimer;
  int32_t m_carInputTimer;
  int32_t m_aiStateTimers[6];
  int32_t m_aiInputTimers[6];
  int32_t m_joinTimer;
  int32_t m_addedFriendNext;
  char m_addedFriends[5][16];
  bool m_wasHost;
  char m_lastHostName[17];
  bool m_startRequested;
  int32_t m_startTimeout;
  int32_t m_startWaitTimeout;
  bool m_waitForStartSignal;
  int32_t m_lastCarStateTime;

  // Read by other parts of the game: the race has the player's car only; every AI car of
  // the networked race drives in the multiplayer mode; the weekly challenge's state word;
  // the multiplayer page's lobby-return flag and the copy kept for the next lobby.
  bool m_singleCar;
  bool m_multiplayerAI;
  int32_t m_academyState;
  bool m_lobbyReturn;
  bool m_lobbyReturnKept;
  // Asked by the application when it ends the connection of a paused game.
  bool m_terminateFlag;

 private:
  void ProcessCoreEvents(bool& stop);
  void ProcessPlayerEvents();
  void ProcessMatchingEvents();
  void ProcessOnlineEvents(bool& stop);
  void ProcessSignedIn();
  void DisconnectPause();
  void RestartBluetooth();
  void UpdateStartWatch(int frameMs);
  void ProcessRaceMessages();
  // Who may send each kind (NetworkSenders.cpp): the message is obeyed only when its
  // sender may send it, naming what it names.
  bool MaySend(const std::string& kind, int sender, const Named& named);
  bool DrivesCar(int member, int place);
  bool DrivesAICars(int member);
  template <class T, class Handle>
  void Dispatch(Handle handle);
  void OnTotalTime(int finisher, int timeMs);
  void OnSetNitroLevel(int sender, int level, int carIndex);
  void OnSetLap(int sender, int carIndex, int lap);
  void OnCarInput(int sender, const int (&input)[7]);
  void OnCarState(int sender, const struct tMsgCarStateData& data);
  void ApplyCarState(PlayerInfo& player);
  void TraceCarState(const PlayerInfo& player);
  void RemoveFromRace(PlayerInfo& player, bool& keepCar);
  void RenumberCars(int removedIndex);
  void UpdateSlotOnline(int slot);
  PlayerInfo* NewPlayerRecord(int id);
  void FillLocalRecord(PlayerInfo& player);
};
