// The online lobby's observer: every reply and push of the lobby client becomes the state
// the online provider and the game's network manager read (connection and login flags, the
// room this device is in, the rooms of the last search, the room's members) and the events
// through which they learn of created rooms, failed joins, members leaving and the game's
// start. One instance (CMatchingVexnet::GetOrbixMPLobbyObserver); render thread only.
//
// Everything read from a packet comes from outside: a text that cannot be read counts as
// empty, names are cut to 31 characters, and counts stop at the first entry the packet
// does not hold.
//
//   observer->OnMPProcessPushMessages(packet, 17);   // a member joined: record appended
//   observer->GetMemberByMemberId(2).m_name          // "" when no member has id 2
#pragma once

#include <string>
#include <vector>

#include "online/lobby/OrbixMPBaseObserver.h"

class CMatchingVexnet;

// One member of the current room.
struct tMemberInfo {
  enum { kNameSize = 32 };
  tMemberInfo() { m_name[0] = 0; }
  // Member id -1, parameter length 0, parameters freed.
  void Destroy();
  void SetName(const char* name);

  int m_memberId = -1;  // the position while gathering, the network id once the game starts
  int m_zero = 0;
  std::string m_secondText;
  std::string m_params;
  int m_paramLength = 0;
  char m_name[kNameSize];
  int m_unused = 0;
  int m_status = 0;
  unsigned char m_present = 0;
};

// One room of the last room list.
struct tVexnetRoom {
  int m_lobbyId = 0;
  std::string m_name;
  std::string m_secondText;
  unsigned char m_bytes[4] = {};
  int m_playerCount = 0;
  int m_value = 0;
  std::vector<char> m_attributes;  // the room's game parameter block
};

class CMatchingVexnetLobbyObserver final : public OrbixMPBaseObserver {
 public:
  enum {
    STATE_NONE = 0,
    STATE_IDLE = 1,
    STATE_LOGGED_IN = 3,
    STATE_ROOM_CREATED = 4,
    STATE_ROOM_JOINED = 5,
    STATE_ROOM_INFO = 6,
    STATE_ROOM_LIST = 7,
    STATE_GAME_STARTED = 8
  };
  enum { kMaxMembers = 16, kNameLength = 31, kMaxRooms = 256 };
  enum {
    ERROR_ROOM_FULL = 16398,
    ERROR_ROOM_NOT_FOUND = 16399,
    ERROR_JOIN_REFUSED = 16430,
    ERROR_SIGNED_IN_ELSEWHERE = 16464,
    ERROR_CONNECTION_LOST = -2
  };
  enum {
    PUSH_JOIN_UNLAUNCHED = 17,
    PUSH_JOIN_LAUNCHED = 18,
    PUSH_LEAVE = 21,
    PUSH_KICK_OUT = 32,
    PUSH_SET_GAME_PARAMETER = 35,
    PUSH_SET_USER_PARAMETER = 38,
    PUSH_SET_USER_STATUS = 41,
    PUSH_START_GAME = 44,
    PUSH_REJOIN_GAME = 47,
    PUSH_GAME_SERVER_ADDRESS = 50,
    PUSH_GAME_SERVER_PARAMS = 51,
    PUSH_AUTOMATCH_USER = 76,
    PUSH_SAME_ACCOUNT = 80
  };

  CMatchingVexnetLobbyObserver() {}
  ~CMatchingVexnetLobbyObserver();
  CMatchingVexnetLobbyObserver(const CMatchingVexnetLobbyObserver&) = delete;
  CMatchingVexnetLobbyObserver& operator=(const CMatchingVexnetLobbyObserver&) = delete;

  void OnMPNetworkError(int code) override;
  void OnMPFunctionError(const char* text, int code) override;
  void OnMPEstablishConnectionSuccess() override;
  void OnMPDisconnectSuccess() override;
  void OnMPLoginSuccess(DataPacket* packet) override;
  void OnMPCreateSessionSuccess(DataPacket* packet) override;
  void OnMPListSessionSuccess(DataPacket* packet) override;
  void OnMPJoinSessionSuccess(DataPacket* packet) override;
  void OnMPLeaveSessionSuccess() override;
  void OnMPKickOutPlayerSuccess() override;
  void OnMPStartGameSuccess(DataPacket* packet) override;
  void OnMPProcessPushMessages(DataPacket* packet, int kind) override;
  void OnMPGetLobbyInfo(DataPacket* packet) override;

  int OnMPProcessPushJoinLobbyUnlaunched(DataPacket* packet);
  int OnMPProcessPushJoinLobbyLaunched(DataPacket* packet);
  int OnMPProcessPushLeaveLobby(DataPacket* packet);
  int OnMPProcessPushKickOutPlayer(DataPacket* packet);
  int OnMPProcessPushSetUserParameter(DataPacket* packet);
  int OnMPProcessPushSetUserStatus(DataPacket* packet);
  int OnMPProcessPushStartGame(DataPacket* packet);
  int OnMPProcessPushRejoinGame(DataPacket* packet);
  int OnMPProcessPushGameserverAddr(DataPacket* packet);
  int OnMPProcessPushSameAccountLogin(DataPacket* packet);

  int GetRoomIndexByName(const char* name) const;
  int GetMemberIndexByName(const char* name) const;
  // The first member with the id; a shared record of id -1 and an empty name when none.
  const tMemberInfo& GetMemberByMemberId(int memberId) const;
  // The local player's record (by its name in the service) takes the parameter text.
  void SetPlayerParam(const char* text);
  void ClearRoomList();
  void Terminate();

  unsigned char m_loggedIn = 0;
  unsigned char m_connected = 0;
  unsigned char m_inRoom = 0;
  unsigned char m_listReceived = 0;
  int m_lobbyId = -1;
  int m_ownIndex = -1;
  int m_listTime = 0;
  int m_state = STATE_NONE;
  std::vector<tVexnetRoom> m_rooms;
  std::vector<tMemberInfo> m_members;
  int m_lastError = 0;

 private:
  // A member entry's fields behind the name: second text, status, parameter text. False
  // when the packet ends before the status byte.
  bool ReadMemberRest(DataPacket* packet, tMemberInfo& member);
  // Removes the member at index, renumbers the others by position and synchronises ids.
  void RemoveMember(int index);
};

// Reads a text with a 16-bit length: an unreadable one is empty.
std::string ReadLobbyText(DataPacket* packet);
// The local player's name in the service (the login component's name value).
std::string LobbyLocalName();
