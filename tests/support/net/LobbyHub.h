// A stand-in lobby server shared by several processes: it listens on a loopback TCP port,
// keeps rooms and their members, and answers each connected lobby client (the online
// stand-in's socket lobby, OnlineStandIn::lobbyOverSocket) with reply and push bodies
// written by LobbyWriter from the protocol's field lists. The test pumps it between the
// frames of its processes; nothing here runs on a thread of its own.
//
// Wire, both ways: frames of a 32-bit big-endian length and that many bytes.
//   client -> hub: one text request, words separated by spaces, binary fields in hex:
//     "hello <name>", "connect", "lobby-login", "create-lobby <visible> <closed> <capacity>
//     <attributes hex> <parameters hex>", "list <count>", "list-name <name>",
//     "join <lobby id> <parameters hex>", "leave", "kick <name>", "user-param <hex>",
//     "game-param <hex>", "status <byte>", "launch", "disconnect"
//   hub -> client: an operation byte, a 32-bit big-endian value and the body bytes.
//
//   kestrtest::LobbyHub hub;                         // listens at once
//   service.lobbyAddress = "127.0.0.1:" + std::to_string(hub.Port());
//   hub.Pump();                                      // after each frame of the clients
//   hub.AddMember(room, "cy");                       // a scripted member (push 17)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LobbyWriter.h"

namespace kestrtest {

enum LobbyOp : uint8_t {
  LOBBY_OP_CONNECTED = 1,
  LOBBY_OP_LOGGED_IN = 2,
  LOBBY_OP_CREATED = 3,
  LOBBY_OP_LIST = 4,
  LOBBY_OP_JOINED = 5,
  LOBBY_OP_LEFT = 6,
  LOBBY_OP_KICKED = 7,
  LOBBY_OP_GAME_STARTED = 8,
  LOBBY_OP_PARAM_SET = 9,
  LOBBY_OP_PUSH = 10,
  LOBBY_OP_FUNCTION_ERROR = 11,
  LOBBY_OP_STATE = 12,   // the client's state value (2 logged in, 3 in a room)
  LOBBY_OP_MASTER = 13,  // the client's master flag
};

// One frame's bytes: a 32-bit big-endian length, then the payload.
std::vector<uint8_t> LobbyFrame(const std::vector<uint8_t>& payload);
// Takes every complete frame off the front of the buffer.
std::vector<std::vector<uint8_t>> TakeLobbyFrames(std::vector<uint8_t>& buffer);
std::string LobbyHex(const std::string& bytes);
std::string LobbyUnhex(const std::string& hex);

class LobbyHub {
 public:
  LobbyHub();
  ~LobbyHub();
  LobbyHub(const LobbyHub&) = delete;
  LobbyHub& operator=(const LobbyHub&) = delete;

  uint16_t Port() const { return m_port; }
  // Accepts new clients and answers every complete request already received.
  void Pump();

  // The game server the lobby names when a room's game is launched (push 50).
  void SetGameServer(const std::string& host, uint16_t tcpPort, uint16_t udpPort);
  // A scripted member of the room (no client behind it) joins or leaves.
  void AddMember(int room, const std::string& name);
  void RemoveMember(int room, const std::string& name);

  struct Member {
    int client = -1;  // the connection's index, -1 for a scripted member
    std::string name;
    uint8_t status = 0;
    std::string params;
  };
  struct Room {
    int id = 0;
    std::string name;
    int capacity = 6;
    std::string attributes;
    std::vector<Member> members;
  };
  const std::vector<Room>& Rooms() const { return m_rooms; }
  // Every request received, as "<client name>: <request>".
  std::vector<std::string> requests;

 private:
  struct Client {
    int socket = -1;
    std::string name;
    std::vector<uint8_t> buffer;
  };
  void Handle(int client, const std::string& request);
  void Send(int client, uint8_t op, int32_t value, const LobbyWriter& body = LobbyWriter());
  void Push(int client, int kind, const LobbyWriter& body) { Send(client, LOBBY_OP_PUSH, kind, body); }
  // Pushes to every client member of the room but one.
  void PushToRoom(const Room& room, int kind, const LobbyWriter& body, int except = -2);
  Room* FindRoom(int id);
  Room* RoomOf(int client);
  // Removes the member; pushes 21 (the new master and the name) to the others.
  void Leave(Room& room, const std::string& name);

  int m_listener = -1;
  uint16_t m_port = 0;
  std::vector<Client> m_clients;
  std::vector<Room> m_rooms;
  int m_nextRoomId = 301;
  std::string m_serverHost;
  uint16_t m_serverTcp = 0, m_serverUdp = 0;
};

}  // namespace kestrtest
