/*
 * Pump drives everything: it accepts connections, drains each socket into its client's buffer,
 * cuts complete frames out and passes each to Handle as a text request. Handle changes the rooms,
 * answers the sender through Send and tells the other members through PushToRoom. Clients are
 * known by their index in m_clients, which room members store, so a closed client keeps its slot.
 * The first member in a room's list counts as its master.
 */
#include "LobbyHub.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

namespace kestrtest {

std::vector<uint8_t> LobbyFrame(const std::vector<uint8_t>& payload) {
  const uint32_t length = static_cast<uint32_t>(payload.size());
  // The big-endian length, then the payload, in a buffer of their whole size.
  std::vector<uint8_t> frame(4 + payload.size());
  for (int i = 0; i < 4; ++i) frame[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
  std::copy(payload.begin(), payload.end(), frame.begin() + 4);
  return frame;
}

// A frame still arriving stays in the buffer for the next call. For example, 12 bytes that start
// with length 5 yield one frame of 5 bytes and leave 3 bytes, too few even for a length.
std::vector<std::vector<uint8_t>> TakeLobbyFrames(std::vector<uint8_t>& buffer) {
  std::vector<std::vector<uint8_t>> frames;
  size_t at = 0;
  while (buffer.size() - at >= 4) {
    const uint32_t length = static_cast<uint32_t>(buffer[at]) << 24 | static_cast<uint32_t>(buffer[at + 1]) << 16 |
                            static_cast<uint32_t>(buffer[at + 2]) << 8 | buffer[at + 3];
    if (buffer.size() - at - 4 < length) break;
    frames.emplace_back(buffer.begin() + static_cast<long>(at + 4), buffer.begin() + static_cast<long>(at + 4 + length));
    at += 4 + length;
  }
  // Erasing once after the loop moves the remaining bytes a single time, however many frames were
  // taken.
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(at));
  return frames;
}

std::string LobbyHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  // Requests are split at spaces, so an empty field would vanish and the next word would take its
  // place. "ab" becomes "x6162" and an empty string becomes "x".
  std::string hex = "x";  // never an empty word
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string LobbyUnhex(const std::string& hex) {
  std::string bytes;
  // Starts at 1 to skip the leading "x", so "x" alone, or a missing word, gives an empty string. A
  // last digit without a partner is ignored, and std::stoi throws if a pair does not start with a
  // hex digit.
  for (size_t i = 1; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void SendAll(int socket, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE, which
    // would end the test process by default.
    const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    done += static_cast<size_t>(sent);
  }
}

}  // namespace

LobbyHub::LobbyHub() {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so hubs running at once do not collide; getsockname
  // below reads back the one chosen.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::fprintf(stderr, "LobbyHub: cannot listen on loopback\n");
    // The port stays 0 here, which is how a caller can tell that the hub is not listening.
    return;
  }
  ::fcntl(m_listener, F_SETFL, ::fcntl(m_listener, F_GETFL) | O_NONBLOCK);
  m_port = ntohs(address.sin_port);
}

LobbyHub::~LobbyHub() {
  for (Client& client : m_clients)
    if (client.socket >= 0) ::close(client.socket);
  if (m_listener >= 0) ::close(m_listener);
}

void LobbyHub::SetGameServer(const std::string& host, uint16_t tcpPort, uint16_t udpPort) {
  m_serverHost = host;
  m_serverTcp = tcpPort;
  m_serverUdp = udpPort;
}

void LobbyHub::Pump() {
  for (;;) {
    // The listener does not block, so accept fails once no connection is waiting and the loop
    // ends.
    const int socket = ::accept(m_listener, nullptr, nullptr);
    if (socket < 0) break;
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    // Without TCP_NODELAY, small replies sent one after another could be held back until earlier
    // ones are acknowledged.
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Client client;
    client.socket = socket;
    m_clients.push_back(client);
  }
  for (size_t i = 0; i < m_clients.size(); ++i) {
    if (m_clients[i].socket < 0) continue;
    uint8_t chunk[4096];
    // Reads until the socket has nothing more to give, so a request longer than one chunk is
    // gathered whole. Got is negative when no data is waiting, which leaves the client open.
    for (;;) {
      const ssize_t got = ::recv(m_clients[i].socket, chunk, sizeof chunk, 0);
      if (got > 0) {
        m_clients[i].buffer.insert(m_clients[i].buffer.end(), chunk, chunk + got);
        continue;
      }
      if (got == 0) {
        ::close(m_clients[i].socket);
        // The slot is marked closed, not erased, because erasing would shift the indexes that room
        // members hold. Requests received before the close are still handled below, but Send drops
        // their replies.
        m_clients[i].socket = -1;
      }
      break;
    }
    for (const std::vector<uint8_t>& frame : TakeLobbyFrames(m_clients[i].buffer))
      Handle(static_cast<int>(i), std::string(frame.begin(), frame.end()));
  }
}

// The payload is the operation, the value and the body, so push 17 starts with the bytes 0a 00 00
// 00 11. Scripted members (-1) and closed clients are skipped silently.
void LobbyHub::Send(int client, uint8_t op, int32_t value, const LobbyWriter& body) {
  if (client < 0 || client >= static_cast<int>(m_clients.size()) || m_clients[client].socket < 0) return;
  std::vector<uint8_t> payload = {op};
  const uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<uint8_t>(v >> shift));
  payload.insert(payload.end(), body.Bytes().begin(), body.Bytes().end());
  SendAll(m_clients[client].socket, LobbyFrame(payload));
}

// The default for except is -2, which matches no client, so everyone with a connection gets the
// push.
void LobbyHub::PushToRoom(const Room& room, int kind, const LobbyWriter& body, int except) {
  for (const Member& member : room.members)
    if (member.client >= 0 && member.client != except) Push(member.client, kind, body);
}

// The pointer goes into m_rooms and is valid only until a room is added, which create-lobby does.
LobbyHub::Room* LobbyHub::FindRoom(int id) {
  for (Room& room : m_rooms)
    if (room.id == id) return &room;
  return nullptr;
}

LobbyHub::Room* LobbyHub::RoomOf(int client) {
  for (Room& room : m_rooms)
    for (const Member& member : room.members)
      if (member.client == client) return &room;
  return nullptr;
}

void LobbyHub::Leave(Room& room, const std::string& name) {
  room.members.erase(std::remove_if(room.members.begin(), room.members.end(),
                                    [&](const Member& m) { return m.name == name; }),
                     room.members.end());
  // Taken after the removal, so a leaving master is replaced by the longest-standing member left.
  // The name is empty when nobody remains; the room itself stays in m_rooms.
  const std::string master = room.members.empty() ? "" : room.members.front().name;
  PushToRoom(room, 21, LobbyWriter().Text(master).Text(name));
}

// Scripted members join whatever the room's capacity, though they count towards it when a client
// asks to join.
void LobbyHub::AddMember(int roomId, const std::string& name) {
  Room* room = FindRoom(roomId);
  if (room == nullptr) return;
  PushToRoom(*room, 17, LobbyWriter().Member(name, 0, ""));
  room->members.push_back({-1, name, 0, ""});
}

void LobbyHub::RemoveMember(int roomId, const std::string& name) {
  if (Room* room = FindRoom(roomId)) Leave(*room, name);
}

void LobbyHub::Handle(int client, const std::string& request) {
  // This reference holds for the whole call because only Pump adds clients.
  Client& self = m_clients[static_cast<size_t>(client)];
  // Recorded before parsing, so a client's first "hello" is listed under an empty name.
  requests.push_back(self.name + ": " + request);
  std::istringstream words(request);
  std::string verb;
  words >> verb;
  if (verb == "hello") {
    words >> self.name;
  } else if (verb == "connect") {
    Send(client, LOBBY_OP_CONNECTED, 0);
  } else if (verb == "lobby-login") {
    Send(client, LOBBY_OP_STATE, 2);
    Send(client, LOBBY_OP_LOGGED_IN, 0);
  } else if (verb == "create-lobby") {
    int visible = 0, closed = 0, capacity = 0;
    std::string attributes, params;
    words >> visible >> closed >> capacity >> attributes >> params;
    Room room;
    room.id = m_nextRoomId++;
    room.name = self.name;
    room.capacity = capacity;
    room.attributes = LobbyUnhex(attributes);
    room.members.push_back({client, self.name, 0, LobbyUnhex(params)});
    m_rooms.push_back(room);
    // State and master flag go ahead of the reply, so a client reading in order has both when the
    // creation is confirmed.
    Send(client, LOBBY_OP_STATE, 3);
    Send(client, LOBBY_OP_MASTER, 1);
    Send(client, LOBBY_OP_CREATED, 0, LobbyWriter().Int(room.id));
  } else if (verb == "list" || verb == "list-name") {
    int count = 255;
    std::string wanted;
    if (verb == "list") words >> count;
    else words >> wanted;
    // Entries are collected apart because their count, known only after the loop, must be written
    // before them.
    LobbyWriter entries;
    int listed = 0;
    for (const Room& room : m_rooms) {
      if (listed >= count || (verb == "list-name" && room.name != wanted)) continue;
      entries.Room(room.id, room.name, static_cast<int32_t>(room.members.size()), Bytes(room.attributes));
      ++listed;
    }
    Send(client, LOBBY_OP_LIST, 0, LobbyWriter().Int(listed).Raw(entries.Bytes()));
  } else if (verb == "join") {
    int id = 0;
    std::string params;
    words >> id >> params;
    Room* room = FindRoom(id);
    // With capacity 2, a third member is refused; a refused client gets neither state nor master
    // flag.
    if (room == nullptr || static_cast<int>(room->members.size()) >= room->capacity) {
      Send(client, LOBBY_OP_FUNCTION_ERROR, room == nullptr ? 16399 : 16398);
      return;
    }
    const Member joined = {client, self.name, 0, LobbyUnhex(params)};
    // Pushed before the newcomer is added, so only the earlier members hear of it; the newcomer
    // learns of everyone, itself included, from the list in its reply.
    PushToRoom(*room, 17, LobbyWriter().Member(joined.name, joined.status, joined.params));
    room->members.push_back(joined);
    LobbyWriter list;
    list.Int(static_cast<int32_t>(room->members.size()));
    for (const Member& m : room->members) list.Member(m.name, m.status, m.params);
    Send(client, LOBBY_OP_STATE, 3);
    Send(client, LOBBY_OP_MASTER, 0);
    Send(client, LOBBY_OP_JOINED, 0, list);
  } else if (verb == "leave") {
    if (Room* room = RoomOf(client)) Leave(*room, self.name);
    Send(client, LOBBY_OP_STATE, 2);
    Send(client, LOBBY_OP_MASTER, 0);
    Send(client, LOBBY_OP_LEFT, 0);
  } else if (verb == "kick") {
    std::string name;
    words >> name;
    Room* room = RoomOf(client);
    if (room == nullptr) return;
    Send(client, LOBBY_OP_KICKED, 0);
    // Pushed before the erase below, so the kicked member is told as well.
    PushToRoom(*room, 32, LobbyWriter().Text(room->name).Text(name));
    for (const Member& m : room->members) {
      if (m.name != name || m.client < 0) continue;
      Send(m.client, LOBBY_OP_STATE, 2);
      Send(m.client, LOBBY_OP_MASTER, 0);
    }
    room->members.erase(std::remove_if(room->members.begin(), room->members.end(),
                                       [&](const Member& m) { return m.name == name; }),
                        room->members.end());
  } else if (verb == "user-param" || verb == "status") {
    Room* room = RoomOf(client);
    std::string value;
    words >> value;
    if (room != nullptr) {
      for (Member& m : room->members) {
        if (m.client != client) continue;
        if (verb == "status") {
          m.status = static_cast<uint8_t>(std::stoi(value));
          // The sender is left out of the push and gets the confirmation after the loop instead,
          // which is sent even outside a room.
          PushToRoom(*room, 41, LobbyWriter().Text(m.name).Text("").Byte(m.status), client);
        } else {
          m.params = LobbyUnhex(value);
          PushToRoom(*room, 38, LobbyWriter().Text(m.name).Text("").Blob(Bytes(m.params)), client);
        }
      }
    }
    Send(client, LOBBY_OP_PARAM_SET, verb == "status" ? 40 : 37);
  } else if (verb == "game-param") {
    std::string value;
    words >> value;
    // No push is made: other clients see the new attributes when they next list the rooms.
    if (Room* room = RoomOf(client)) room->attributes = LobbyUnhex(value);
    Send(client, LOBBY_OP_PARAM_SET, 34);
  } else if (verb == "launch") {
    Room* room = RoomOf(client);
    Send(client, LOBBY_OP_GAME_STARTED, 0);
    if (room == nullptr) return;
    // The launcher is left out here, having had its reply, but it does get the game server's
    // address below, along with the others.
    PushToRoom(*room, 44, LobbyWriter(), client);
    if (!m_serverHost.empty()) {
      PushToRoom(*room, 50,
                 LobbyWriter()
                     .Text(m_serverHost)
                     .Short(static_cast<int16_t>(m_serverTcp))
                     .Short(static_cast<int16_t>(m_serverUdp))
                     .Int(0));
    }
  } else if (verb == "disconnect") {
    // Only the membership ends here; the socket is closed once the peer closes its end.
    if (Room* room = RoomOf(client)) Leave(*room, self.name);
  }
}

}  // namespace kestrtest
