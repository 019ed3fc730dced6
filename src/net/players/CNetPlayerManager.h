// CNetPlayerManager: the players of a networked session in a fixed number of slots (the
// slot index is the player id). The server assigns a slot to every join request and
// replicates the slots in packet slot 2; clients send join requests and their own
// players' state changes. The game learns of arrivals and departures through the public
// queue:
//   0x300000 a player became active, 0x300001 one of this device's players did,
//   0x300002 disconnected, 0x300003 removed, 0x300004 the host changed (data: player id).
#pragma once

#include "net/core/EventQueue.h"
#include "net/core/NetBitStream.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"
#include "net/players/CNetPlayerInfo.h"

#include <map>
#include <string>
#include <vector>

// Control runs through two queues: PostInternal records a change of a player's state for the
// manager itself, PostPublic tells the game. Packet traffic enters through the static slot
// functions, which forward to the single instance in s_playerManager. Data lives in two lists, the
// fixed slots of m_players and the join requests of m_pending, and both are written to the same
// packet slot.
class CNetPlayerManager {
 public:
  // Kept apart from EVENTS in type and number range, so an internal event cannot be posted to the
  // game's queue by mistake: each queue is typed by its own enum.
  enum EVENTS_INTERNAL {
    INTERNAL_PLAYER_ACTIVE = 0x900000,
    INTERNAL_PLAYER_ACTIVATING = 0x900001,
    INTERNAL_PLAYER_REMOVED = 0x900002,
    INTERNAL_PLAYER_DISCONNECTED = 0x900003
  };
  enum EVENTS {
    EVENT_PLAYER_ACTIVE = 0x300000,
    EVENT_LOCAL_PLAYER_ACTIVE = 0x300001,
    EVENT_PLAYER_DISCONNECTED = 0x300002,
    EVENT_PLAYER_REMOVED = 0x300003,
    EVENT_HOST_CHANGED = 0x300004
  };
  // The refusals are negative, so none of them can be taken for a player id, which is a slot index
  // and starts at 0.
  enum { ADD_NO_ROOM = -998, ADD_EXISTS = -999, ADD_NOT_IN_ROOM = -1000 };

  // The one replicated value that belongs to the session and not to a player. The server alone
  // writes it and a client loads it only from the server.
  class NetStructPlayerManager : public NetStruct {
   public:
    // -1 stands for no host, since 0 is already a valid player id.
    NetStructPlayerManager() : m_hostPlayerId(-1) { DeclareMember(&m_hostPlayerId); }
    NetStructInt<6u> m_hostPlayerId;
  };

  // The game supplies these two functions as a pair, so that the object that fills a slot can be
  // its own class derived from CNetPlayerInfo and is freed by the code that made it.
  typedef CNetPlayerInfo* (*tCreateFunction)();
  typedef void (*tDeleteFunction)(CNetPlayerInfo*);

  explicit CNetPlayerManager(int maxPlayers);
  virtual ~CNetPlayerManager();
  virtual int Update(int unused);

  static int Initialize(int maxPlayers);
  static void Terminate();
  static CNetPlayerManager* GetInstance() { return s_playerManager; }
  // Both tests are needed: the instance can exist while m_initialized is still false.
  static bool IsInitialized() { return s_playerManager != nullptr && s_playerManager->m_initialized; }
  static void RegisterPlayerInfoFunctions(tCreateFunction create, tDeleteFunction destroy);
  static void UnregisterPlayerInfoFunctions();

  void ResetPlayers();
  void ClearPlayers();
  void InitPlayers();

  CNetPlayerInfo* GetPlayer(int playerId, bool any);
  CNetPlayerInfo* GetPlayerInternal(int index);
  CNetPlayerInfo* GetPlayerByMemberId(int member, int localIndex, bool any);
  CNetPlayerInfo* GetPlayerInternal(int member, int localIndex);
  CNetPlayerInfo* GetLocalPlayer(int localIndex);
  CNetPlayerInfo* GetNullPlayer() { return m_nullPlayer; }
  int GetFreePlayerId();
  // This and the two other id lists come back by reference, not as copies. Code that adds or
  // removes players while walking one should copy it first.
  const std::vector<int>& GetPlayerIdList();
  int GetPlayerCount() { return static_cast<int>(GetPlayerIdList().size()); }
  const std::vector<int>& GetPlayerIdListByMemberId(int member);
  int GetMemberPlayerCount(int member) { return static_cast<int>(GetPlayerIdListByMemberId(member).size()); }
  bool MemberHasActivePlayers(int member) { return GetMemberPlayerCount(member) > 0; }
  const std::vector<int>& GetLocalPlayerIdList();
  int GetLocalPlayerCount() { return static_cast<int>(GetLocalPlayerIdList().size()); }
  std::string GetPlayerName(int member);
  std::string GetPlayerName(const std::string& name, int member);
  bool AreAllPlayersAcknowledged();
  void ClearPlayerListCaches(int member);

  int AddPlayer(int member, int localIndex);
  // ReadPacketData calls this for each request in a packet, after it has read the local index. The
  // request's own bits are still in the stream and have to be consumed here, or the next request's
  // leading bit would be read from the wrong place.
  void AddPlayer(NetBitStream& stream, int sender, int localIndex);
  int RemovePlayer(int playerId);
  int DisconnectPlayer(int playerId);
  void ReassignPlayer(int playerId, int member, int localIndex);
  int SetPlayerGamepadId(int playerId, int value);
  void ResendManagerInfo() { m_managerRecord.Resend(); }
  int GetHostPlayerId() const { return m_managerRecord.m_hostPlayerId.GetValue(); }
  int GetMaxPlayers() const { return m_maxPlayers; }
  size_t GetPendingCount() const { return m_pending.size(); }

  // True means that the slot held something worth sending. The closing bit is written even when
  // the result is false.
  bool WritePacketData(int member, int sequence, NetBitStream& stream);
  void ReadPacketData(int member, int sequence, NetBitStream& stream);
  void ProcessAcknowledgedPacket(int member, int sequence);
  void ProcessLostPacket(int member, int sequence);
  // Static, so that they fit a plain function pointer, which cannot carry an object. Without an
  // instance they do nothing and the writer reports false.
  static bool sWritePacketData(int member, int sequence, NetBitStream& stream);
  static void sReadPacketData(int member, int sequence, NetBitStream& stream);
  static void sProcessAcknowledgedPacket(int member, int sequence);
  static void sProcessLostPacket(int member, int sequence);

  // The event's data is the bare player id, copied by its size in bytes, so a reader of the queue
  // must take out exactly one int.
  void PostInternal(EVENTS_INTERNAL event, int playerId) { m_internalQueue.AddEvent(event, &playerId, sizeof playerId); }
  void PostPublic(EVENTS event, int playerId) { m_eventQueue.AddEvent(event, &playerId, sizeof playerId); }

  CEventQueue<EVENTS_INTERNAL, 20u> m_internalQueue;
  NetStructPlayerManager m_managerRecord;
  bool m_initialized = false;
  CNetPlayerInfo* m_nullPlayer = nullptr;
  CEventQueue<EVENTS, 20u> m_eventQueue;

 private:
  void ProcessEvents();
  void RemoveDepartedAndChooseHost();
  void CompleteJoin();
  // Decides who speaks for a slot: the server for assignment and release, the owning device for
  // its player's own changes.
  bool WriterCondition(CNetPlayerInfo& player, int destination, bool server);
  // The slots one member may hold: the table's size over the room's maximum members, at
  // least one.
  int PlayersPerMember();
  int CountPlayersOf(int member);
  // Needs no player object: the reader judges by the state its own copy had before the packet.
  static bool ReaderCondition(int state, bool server);

  int m_maxPlayers;
  // The index is the player id. Packets carry the slots in this order without ids, so both ends
  // need the same number of slots or all later bits shift.
  std::vector<CNetPlayerInfo*> m_players;
  // Join requests have no slot yet, so they travel separately, marked by their local index.
  std::vector<CNetPlayerInfo*> m_pending;
  int m_previousHost = -1;
  bool m_rebuild = true;
  std::vector<int> m_cachedIds;
  std::map<int, std::vector<int>> m_cachedByMember;

  static CNetPlayerManager* s_playerManager;
  static tCreateFunction CreateNetPlayerInfo;
  static tDeleteFunction DeleteNetPlayerInfo;
};

CNetPlayerManager* GetNetPlayerMgr();
