/*
 * Plays the online services for the client code inside the test process. The constructor of
 * OnlineStandIn installs a table of factory functions, and the clients they make reach the shared
 * state through Current(). A request is recorded in calls, and its answer, where it has one, goes
 * through Answer, which runs it at once or queues it until an Update. The lobby comes in two
 * forms: StandInLobby works on the rooms held here, while SocketLobby exchanges frames with a hub
 * over TCP. Push and the Remote methods produce what other players would cause.
 */
#include "OnlineStandIn.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "LobbyHub.h"

#include "net/vexnet/VexnetClient.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/OrbixMPBaseObserver.h"
#include "online/web/OrbixObserver.h"

namespace kestrtest {
namespace {

// The living OnlineStandIn, set by its constructor and cleared by its destructor. The clients use
// it without a null check, so they must not be called outside its lifetime, and only one instance
// should exist at a time.
OnlineStandIn* g_current = nullptr;

// Runs one answer at most, so three queued answers need three Updates. The answer is copied and
// removed before it is called, because the observer may send a new request that adds to the same
// queue.
void runOne(std::deque<std::function<void()>>& queue) {
  if (queue.empty()) return;
  std::function<void()> answer = queue.front();
  queue.pop_front();
  answer();
}

// Reports the login outcome that the test has set on OnlineStandIn. Creating it already needs a
// living OnlineStandIn, since the constructor stores the observer there.
class StandInLogin : public net::LoginClient {
 public:
  explicit StandInLogin(OrbixObserver* observer) : m_observer(observer) {
    OnlineStandIn::Current()->loginObserver = observer;
  }
  int SendLogin(const char* user, const char* password, const char* extra) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back(std::string("login ") + user + " " + password + " " + extra);
    m_uid = std::string("uid-") + user;
    // A non-empty serviceName replaces the name typed at login. The result is what GetName returns
    // and what the in-memory rooms use to recognise the local player.
    s->SetLocalName(s->serviceName.empty() ? user : s->serviceName);
    OrbixObserver* o = m_observer;
    // A network error wins over a time-out, and a time-out over an error code. The choice is made
    // when the request is sent, but the value of loginError is read when the answer runs, so
    // changing it in between changes the reported code.
    if (s->networkError) s->Answer(s->loginAnswers, [o] { o->OnNetworkError(); });
    else if (s->loginTimesOut) s->Answer(s->loginAnswers, [o] { o->OnRequestTimeout(15); });
    else if (s->loginError != 0) s->Answer(s->loginAnswers, [o, s] { o->OnRequestFailure(15, s->loginError); });
    else s->Answer(s->loginAnswers, [o] { o->OnRequestSuccess(15, "", 0); });
    return 0;
  }
  int SendLogout() override {
    OnlineStandIn::Current()->calls.push_back("logout");
    return 0;
  }
  int SendGetLobbyServer() override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("lobby-server");
    OrbixObserver* o = m_observer;
    // The answer captures its own copy, so a later change of lobbyAddress does not affect a queued
    // reply and the pointer stays valid while the observer reads it.
    std::string address = s->lobbyAddress;
    s->Answer(s->loginAnswers, [o, address] {
      o->OnRequestSuccess(107, address.c_str(), static_cast<int>(address.size()));
    });
    return 0;
  }
  void Update() override { runOne(OnlineStandIn::Current()->loginAnswers); }
  unsigned int GetTQI() const override { return OnlineStandIn::Current()->tqi; }
  const char* GetUID() const override { return m_uid.c_str(); }
  const char* GetName() const override {
    // Kept in a member so that the returned pointer outlives this call; the next GetName may
    // invalidate it.
    m_name = OnlineStandIn::Current()->LocalName();
    return m_name.c_str();
  }
  const char* GetUserNumber() const override { return OnlineStandIn::Current()->userNumber.c_str(); }

 private:
  OrbixObserver* m_observer;
  std::string m_uid;
  mutable std::string m_name;
};

// Unlike the other clients, it has a queue of its own, so its answer runs only from its own Update
// or, with immediate set, inside the request.
class StandInConfig : public net::ServerConfigClient {
 public:
  explicit StandInConfig(OrbixObserver* observer) : m_observer(observer) {}
  int SendGetServerConfig(int& result) override {
    // A result of 1 means the configuration is already there and no callback will follow. On the
    // first request result stays 0, even if the answer runs immediately.
    result = m_configured ? 1 : 0;
    if (m_configured) return 0;
    OrbixObserver* o = m_observer;
    OnlineStandIn* s = OnlineStandIn::Current();
    // A pointer into this object can be captured because the queue holding the answer is a member
    // and is destroyed with it.
    bool* configured = &m_configured;
    // The flag is set before the observer is told, so IsConfigured is already true inside the
    // callback.
    s->Answer(m_answers, [o, configured] {
      *configured = true;
      o->OnRequestSuccess(1, "", 0);
    });
    return 0;
  }
  void Update() override { runOne(m_answers); }
  bool IsConfigured() const override { return m_configured; }

 private:
  OrbixObserver* m_observer;
  std::deque<std::function<void()>> m_answers;
  bool m_configured = false;
};

// Answers a request with a reply body: the observer reads it as the client would hand it.
void reply(const LobbyWriter& body, void (OrbixMPBaseObserver::*handler)(DataPacket*)) {
  OnlineStandIn* s = OnlineStandIn::Current();
  // Copied because the body is often a temporary that is gone by the time a queued answer runs.
  std::vector<uint8_t> bytes = body.Bytes();
  s->Answer(s->lobbyAnswers, [s, bytes, handler] {
    // The packet is built on delivery and destroyed when the handler returns, so the observer must
    // read it during the call.
    std::unique_ptr<DataPacket> packet = LobbyPacket(bytes);
    (s->lobbyObserver->*handler)(packet.get());
  });
}

void answerLobby(std::function<void(OrbixMPBaseObserver*)> call) {
  OnlineStandIn* s = OnlineStandIn::Current();
  // lobbyObserver is looked up when the answer runs, so a queued answer goes to the observer of
  // the lobby client made last.
  s->Answer(s->lobbyAnswers, [s, call] { call(s->lobbyObserver); });
}

// The count comes first, then the members in room order: a room with ann and bob gives 2, ann's
// entry, bob's entry.
LobbyWriter memberList(const OnlineStandIn::Room& room) {
  LobbyWriter body;
  body.Int(static_cast<int32_t>(room.members.size()));
  for (const OnlineStandIn::Member& m : room.members) body.Member(m.name, m.status, m.params);
  return body;
}

// Holds no state of its own; rooms, lobbyState and master live in OnlineStandIn. In lobbyState, 0
// is disconnected, 2 logged in and 3 in a room. Creating, joining and leaving change the state
// when the request is made, so State() can be ahead of the callbacks still in the queue.
class StandInLobby : public net::LobbyClient {
 public:
  void EstablishConnection() override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("connect");
    // With lobbyAccepts false the request is recorded and gets no answer at all, as from a server
    // that stays silent.
    if (!s->lobbyAccepts) return;
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPEstablishConnectionSuccess(); });
  }
  void LobbyLogin(int gameId, const char* userId, int length, unsigned char flag) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("lobby-login " + std::to_string(gameId) + " " + userId + " " + std::to_string(length) + " " +
                       std::to_string(flag));
    if (!s->lobbyAccepts) return;
    s->Answer(s->lobbyAnswers, [s] {
      // Set inside the answer and before the callback, so the observer can create or join a room
      // from OnMPLoginSuccess without being refused by Allowed.
      s->lobbyState = 2;
      std::unique_ptr<DataPacket> packet = LobbyPacket({});
      s->lobbyObserver->OnMPLoginSuccess(packet.get());
    });
  }
  void Update() override { runOne(OnlineStandIn::Current()->lobbyAnswers); }
  int State() const override { return OnlineStandIn::Current()->lobbyState; }
  bool IsInRoom() const override { return OnlineStandIn::Current()->lobbyState > 2; }
  bool IsMaster() const override { return OnlineStandIn::Current()->master; }
  void SetMaster(bool master) override { OnlineStandIn::Current()->master = master; }

  void CreateLobby(const char* name, unsigned char visible, unsigned char closed, int capacity, const char* attributes,
                   int attributesLength, const char* userParameter, int userParameterLength,
                   CLobbyParameterAndQuery*) override {
    if (!Allowed("create-lobby " + std::string(name) + " " + std::to_string(visible) + " " + std::to_string(closed) +
                 " " + std::to_string(capacity) + " " + std::to_string(attributesLength) + " " +
                 std::string(userParameter, static_cast<size_t>(userParameterLength))))
      return;
    OnlineStandIn* s = OnlineStandIn::Current();
    OnlineStandIn::Room room;
    room.id = s->nextRoomId++;
    room.name = name;
    room.capacity = capacity;
    room.attributes.assign(attributes, attributes + attributesLength);
    // The creator is the first member, and RemoteLeave names the first remaining member as the new
    // master. The parameter comes with a length and need not be zero-terminated.
    room.members.push_back({s->LocalName(), 0, std::string(userParameter, static_cast<size_t>(userParameterLength))});
    s->rooms.push_back(room);
    s->localRoom = room.id;
    s->master = true;
    // Room and state are complete before the reply, because with immediate set the observer runs
    // inside reply and may already query this client.
    s->lobbyState = 3;
    reply(LobbyWriter().Int(room.id), &OrbixMPBaseObserver::OnMPCreateSessionSuccess);
  }
  void JoinLobby(int lobbyId, unsigned char option, const char* userParameter, int length) override {
    const std::string params(userParameter, static_cast<size_t>(length));
    if (!Allowed("join " + std::to_string(lobbyId) + " " + std::to_string(option) + " " + params)) return;
    OnlineStandIn* s = OnlineStandIn::Current();
    OnlineStandIn::Room* room = s->FindRoom(lobbyId);
    // A room with capacity 2 and two members refuses the third with 16398, and an unknown id gives
    // 16399. Either way the room, localRoom and lobbyState stay as they were.
    if (room == nullptr || static_cast<int>(room->members.size()) >= room->capacity) {
      const int code = room == nullptr ? 16399 : 16398;
      answerLobby([code](OrbixMPBaseObserver* o) { o->OnMPFunctionError("", code); });
      return;
    }
    room->members.push_back({s->LocalName(), 0, params});
    s->localRoom = lobbyId;
    s->master = false;
    s->lobbyState = 3;
    // The local player has been added by now, so the reply lists them too, as the last member.
    reply(memberList(*room), &OrbixMPBaseObserver::OnMPJoinSessionSuccess);
  }
  void GetLobbyListWithGameParam(int userNumber, int first, unsigned char count, CLobbyParameterAndQuery*,
                                 unsigned char option) override {
    if (!Allowed("list " + std::to_string(userNumber) + " " + std::to_string(first) + " " + std::to_string(count) +
                 " " + std::to_string(option)))
      return;
    // userNumber, first and option are only recorded; the list starts at the first room whatever
    // first says, and count limits it.
    List([](const OnlineStandIn::Room&) { return true; }, count);
  }
  void GetLobbyForNameWithGameParam(const char* name) override {
    const std::string wanted = name;
    if (!Allowed("list-name " + wanted)) return;
    List([wanted](const OnlineStandIn::Room& room) { return room.name == wanted; }, 255);
  }
  void LeaveLobby() override {
    if (!Allowed("leave")) return;
    OnlineStandIn* s = OnlineStandIn::Current();
    // The member is removed while localRoom still holds the id. Without a matching room the
    // request still succeeds and resets the state below.
    if (OnlineStandIn::Room* room = s->FindRoom(s->localRoom)) {
      const std::string local = s->LocalName();
      room->members.erase(std::remove_if(room->members.begin(), room->members.end(),
                                         [&](const OnlineStandIn::Member& m) { return m.name == local; }),
                          room->members.end());
    }
    s->localRoom = -1;
    s->master = false;
    s->lobbyState = 2;
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPLeaveSessionSuccess(); });
  }
  void KickOut(const char* name) override {
    if (!Allowed(std::string("kick ") + name)) return;
    OnlineStandIn* s = OnlineStandIn::Current();
    // Queued before RemoteKick adds its push, so the observer hears that the kick succeeded before
    // it hears that the player is gone.
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPKickOutPlayerSuccess(); });
    s->RemoteKick(s->localRoom, name);
  }
  void SetUserParameter(const char* text, int length) override {
    const std::string params(text, static_cast<size_t>(length));
    if (!Allowed("user-param " + params)) return;
    OnlineStandIn* s = OnlineStandIn::Current();
    if (OnlineStandIn::Room* room = s->FindRoom(s->localRoom)) {
      for (OnlineStandIn::Member& m : room->members)
        if (m.name == s->LocalName()) m.params = params;
    }
    // The three setters share one callback and are told apart by its number: 37 for the user
    // parameter, 34 for the game parameter and 40 for the player status.
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPSetParamSuccess(37); });
  }
  void SetGameParameter(const char* data, int length, CLobbyParameterAndQuery*) override {
    if (!Allowed("game-param " + std::to_string(length))) return;
    OnlineStandIn* s = OnlineStandIn::Current();
    // Replaces the whole attribute block, and later room lists carry the new bytes. Outside a room
    // nothing is stored, but success is still reported.
    if (OnlineStandIn::Room* room = s->FindRoom(s->localRoom)) room->attributes.assign(data, data + length);
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPSetParamSuccess(34); });
  }
  void SetPlayerStatus(unsigned char status) override {
    if (!Allowed("status " + std::to_string(status))) return;
    // The status is recorded in calls and acknowledged; the status byte in the member list does
    // not change.
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPSetParamSuccess(40); });
  }
  void LaunchLobbyGame() override {
    if (!Allowed("launch")) return;
    reply(LobbyWriter(), &OrbixMPBaseObserver::OnMPStartGameSuccess);
  }
  void Disconnect() override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("disconnect");
    // Makes Allowed refuse further requests until the next login. The rooms and the answers
    // already queued are kept.
    s->lobbyState = 0;
  }

 private:
  // Records the call; a request before the lobby login is refused with network error 50.
  bool Allowed(const std::string& call) {
    OnlineStandIn* s = OnlineStandIn::Current();
    // Recorded before the state check, so refused requests show up in calls as well.
    s->calls.push_back(call);
    if (s->lobbyState >= 2) return true;
    answerLobby([](OrbixMPBaseObserver* o) { o->OnMPNetworkError(50); });
    return false;
  }
  void List(std::function<bool(const OnlineStandIn::Room&)> wanted, int count) {
    OnlineStandIn* s = OnlineStandIn::Current();
    // Entries go to a separate writer because the count stands in front of them and is known only
    // after filtering. With three matching rooms and a count of 2, the reply holds 2 and the first
    // two entries.
    LobbyWriter entries;
    int listed = 0;
    for (const OnlineStandIn::Room& room : s->rooms) {
      if (listed >= count || !wanted(room)) continue;
      entries.Room(room.id, room.name, static_cast<int32_t>(room.members.size()), room.attributes);
      ++listed;
    }
    reply(LobbyWriter().Int(listed).Raw(entries.Bytes()), &OrbixMPBaseObserver::OnMPListSessionSuccess);
  }
};

// The lobby client of a LobbyHub: requests go out as text frames, the hub's answers are
// delivered to the observer at Update, in the order they came.
class SocketLobby : public net::LobbyClient {
 public:
  SocketLobby(OrbixMPBaseObserver* observer, const char* url) : m_observer(observer) {
    // "socket://host:port"
    std::string address = url;
    const size_t scheme = address.find("://");
    // Skips the scheme and its three separator characters; an address without a scheme is used as
    // it is. The host has to be a dotted IPv4 address, since inet_addr does not resolve names.
    if (scheme != std::string::npos) address = address.substr(scheme + 3);
    const size_t colon = address.rfind(':');
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = inet_addr(address.substr(0, colon).c_str());
    to.sin_port = htons(static_cast<uint16_t>(std::atoi(address.substr(colon + 1).c_str())));
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The socket is still blocking here, so a refused connection is known at once. It leaves
    // m_socket at -1, after which requests are only recorded and Update does nothing.
    if (m_socket >= 0 && ::connect(m_socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      ::close(m_socket);
      m_socket = -1;
    }
    if (m_socket < 0) return;
    // Small requests go out without waiting to be merged, and from here on the socket is
    // non-blocking so that Update can empty it without stalling the caller.
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    // The first frame on the connection, and the one that carries the local name; the create and
    // join requests leave it out.
    Request("hello " + OnlineStandIn::Current()->LocalName());
  }
  ~SocketLobby() override {
    if (m_socket >= 0) ::close(m_socket);
  }

  void EstablishConnection() override { Request("connect"); }
  void LobbyLogin(int, const char*, int, unsigned char) override { Request("lobby-login"); }
  // Reads everything that has arrived and delivers each frame taken from it, so one Update may
  // cause several callbacks, where StandInLobby runs one answer.
  void Update() override {
    if (m_socket < 0) return;
    uint8_t chunk[4096];
    for (;;) {
      const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
      if (got > 0) {
        // TCP keeps no message boundaries, so a frame may be spread over several reads and the
        // bytes are collected before being cut.
        m_buffer.insert(m_buffer.end(), chunk, chunk + got);
        continue;
      }
      // Zero means that the hub closed the connection; an error other than no data or an
      // interrupted call ends it too. The observer is told first, and frames read before the end
      // are still delivered after the loop.
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        ::close(m_socket);
        m_socket = -1;
        m_observer->OnMPNetworkError(-2);
      }
      break;
    }
    for (const std::vector<uint8_t>& frame : TakeLobbyFrames(m_buffer)) Deliver(frame);
  }
  // State and master mirror what the hub last sent, so they change only when Update delivers a
  // frame, apart from SetMaster and Disconnect, which act locally.
  int State() const override { return m_state; }
  bool IsInRoom() const override { return m_state > 2; }
  bool IsMaster() const override { return m_master; }
  void SetMaster(bool master) override { m_master = master; }

  void CreateLobby(const char*, unsigned char visible, unsigned char closed, int capacity, const char* attributes,
                   int attributesLength, const char* userParameter, int userParameterLength,
                   CLobbyParameterAndQuery*) override {
    // Attributes and user parameter may hold spaces or zero bytes, so they travel as hex in the
    // space-separated request.
    Request("create-lobby " + std::to_string(visible) + " " + std::to_string(closed) + " " + std::to_string(capacity) +
            " " + LobbyHex(std::string(attributes, static_cast<size_t>(attributesLength))) + " " +
            LobbyHex(std::string(userParameter, static_cast<size_t>(userParameterLength))));
  }
  void JoinLobby(int lobbyId, unsigned char, const char* userParameter, int length) override {
    Request("join " + std::to_string(lobbyId) + " " + LobbyHex(std::string(userParameter, static_cast<size_t>(length))));
  }
  void GetLobbyListWithGameParam(int, int, unsigned char count, CLobbyParameterAndQuery*, unsigned char) override {
    // Only the count reaches the hub; the other arguments are dropped.
    Request("list " + std::to_string(count));
  }
  void GetLobbyForNameWithGameParam(const char* name) override { Request(std::string("list-name ") + name); }
  void LeaveLobby() override { Request("leave"); }
  void KickOut(const char* name) override { Request(std::string("kick ") + name); }
  void SetUserParameter(const char* text, int length) override {
    Request("user-param " + LobbyHex(std::string(text, static_cast<size_t>(length))));
  }
  void SetGameParameter(const char* data, int length, CLobbyParameterAndQuery*) override {
    Request("game-param " + LobbyHex(std::string(data, static_cast<size_t>(length))));
  }
  void SetPlayerStatus(unsigned char status) override { Request("status " + std::to_string(status)); }
  void LaunchLobbyGame() override { Request("launch"); }
  void Disconnect() override {
    Request("disconnect");
    // Only the local state is reset. The socket stays open until the destructor, or until Update
    // finds the connection ended.
    m_state = 0;
  }

 private:
  // The text that goes to the hub is also what calls records, so a test sees other strings than
  // with StandInLobby: here parameters are in hex and the room name is missing.
  void Request(const std::string& text) {
    OnlineStandIn::Current()->calls.push_back(text);
    if (m_socket < 0) return;
    const std::vector<uint8_t> frame = LobbyFrame(std::vector<uint8_t>(text.begin(), text.end()));
    size_t done = 0;
    // send may take only part of a frame, so the loop goes on from done. A full socket buffer is
    // retried at once, which keeps the caller here until the hub reads.
    while (done < frame.size()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE that would end the test process.
      const ssize_t sent = ::send(m_socket, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
      if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (sent <= 0) return;
      done += static_cast<size_t>(sent);
    }
  }
  void Deliver(const std::vector<uint8_t>& frame) {
    // A frame is an opcode byte, a big-endian 32-bit value and the body; anything shorter than
    // these first 5 bytes is ignored.
    if (frame.size() < 5) return;
    // Bytes 00 00 00 25 give 37, and FF FF FF FE give -2.
    const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(frame[1]) << 24 |
                                               static_cast<uint32_t>(frame[2]) << 16 |
                                               static_cast<uint32_t>(frame[3]) << 8 | frame[4]);
    std::unique_ptr<DataPacket> body = LobbyPacket(std::vector<uint8_t>(frame.begin() + 5, frame.end()));
    switch (frame[0]) {
      case LOBBY_OP_CONNECTED: m_observer->OnMPEstablishConnectionSuccess(); break;
      case LOBBY_OP_LOGGED_IN: m_observer->OnMPLoginSuccess(body.get()); break;
      case LOBBY_OP_CREATED: m_observer->OnMPCreateSessionSuccess(body.get()); break;
      case LOBBY_OP_LIST: m_observer->OnMPListSessionSuccess(body.get()); break;
      case LOBBY_OP_JOINED: m_observer->OnMPJoinSessionSuccess(body.get()); break;
      case LOBBY_OP_LEFT: m_observer->OnMPLeaveSessionSuccess(); break;
      case LOBBY_OP_KICKED: m_observer->OnMPKickOutPlayerSuccess(); break;
      case LOBBY_OP_GAME_STARTED: m_observer->OnMPStartGameSuccess(body.get()); break;
      case LOBBY_OP_PARAM_SET: m_observer->OnMPSetParamSuccess(value); break;
      case LOBBY_OP_PUSH: m_observer->OnMPProcessPushMessages(body.get(), value); break;
      case LOBBY_OP_FUNCTION_ERROR: m_observer->OnMPFunctionError("", value); break;
      // State and master frames set the fields without calling the observer, so callbacks for
      // later frames of the same Update already see the new values.
      case LOBBY_OP_STATE: m_state = value; break;
      case LOBBY_OP_MASTER: m_master = value != 0; break;
      default: break;
    }
  }

  OrbixMPBaseObserver* m_observer;
  int m_socket = -1;
  std::vector<uint8_t> m_buffer;
  int m_state = 0;
  bool m_master = false;
};

// The success answer carries no data; the getters read the friends list of OnlineStandIn directly,
// so a change made by the test is visible without a new request.
class StandInFriends : public net::FriendsClient {
 public:
  explicit StandInFriends(OrbixObserver* observer) : m_observer(observer) {}
  void SetUID(const char*) override {}
  int SendGetUserFriends(int offset, int count) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("friends " + std::to_string(offset) + " " + std::to_string(count));
    OrbixObserver* o = m_observer;
    // socialAnswers is shared by the friends, mail, user, leaderboard and academy clients. An
    // Update of one of them may therefore deliver an answer that belongs to another.
    s->Answer(s->socialAnswers, [o] { o->OnRequestSuccess(61, "", 0); });
    return 0;
  }
  int SendAddUserFriend(const char* name, const char*, bool) override {
    // The request is only recorded: no answer follows and the friends list stays as it is.
    OnlineStandIn::Current()->calls.push_back(std::string("add-friend ") + name);
    return 0;
  }
  void Update() override { runOne(OnlineStandIn::Current()->socialAnswers); }
  int GetFriendsCount() const override { return static_cast<int>(OnlineStandIn::Current()->friends.size()); }
  const char* GetUserNumber(int i) const override { return At(i) ? At(i)->number.c_str() : nullptr; }
  const char* GetName(int i) const override { return At(i) ? At(i)->name.c_str() : nullptr; }
  int GetState(int i) const override { return At(i) ? At(i)->state : -1; }

 private:
  // Returns null for a negative or too large index, which the getters turn into a null text or a
  // state of -1. The pointer is valid only until the friends list changes.
  const OnlineStandIn::Friend* At(int i) const {
    const std::vector<OnlineStandIn::Friend>& list = OnlineStandIn::Current()->friends;
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
  }
  OrbixObserver* m_observer;
};

// Records recipient and type of a message, but not its texts.
class StandInMail : public net::MailClient {
 public:
  explicit StandInMail(OrbixObserver* observer) : m_observer(observer) {}
  void SetUID(const char*) override {}
  bool SendOnlineMessage(const char* recipient, int type, const char*, const char*, bool) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back(std::string("mail ") + recipient + " " + std::to_string(type));
    OrbixObserver* o = m_observer;
    // mailFails is read when the message is sent. The method returns true in both cases, so a
    // failure shows only in the observer's callback.
    if (s->mailFails) s->Answer(s->socialAnswers, [o] { o->OnRequestFailure(77, 5); });
    else s->Answer(s->socialAnswers, [o] { o->OnRequestSuccess(77, "", 0); });
    return true;
  }
  void Update() override { runOne(OnlineStandIn::Current()->socialAnswers); }

 private:
  OrbixObserver* m_observer;
};

class StandInUser : public net::UserClient {
 public:
  explicit StandInUser(OrbixObserver* observer) : m_observer(observer) {}
  int SendRetrievalPassword(const char* name) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back(std::string("lost-password ") + name);
    OrbixObserver* o = m_observer;
    // lostPasswordFails selects the callback at the time of the request; the return value is 0
    // either way.
    if (s->lostPasswordFails) s->Answer(s->socialAnswers, [o] { o->OnRequestFailure(52, 5); });
    else s->Answer(s->socialAnswers, [o] { o->OnRequestSuccess(52, "", 0); });
    return 0;
  }
  void Update() override { runOne(OnlineStandIn::Current()->socialAnswers); }

 private:
  OrbixObserver* m_observer;
};

// Records the ranking requests and uploaded scores as text. Its Update does nothing, so a queued
// answer is delivered by the Update of another client that uses socialAnswers.
class StandInLeaderboard : public net::LeaderboardClient {
 public:
  explicit StandInLeaderboard(OrbixObserver* observer) : m_observer(observer) {
    OnlineStandIn::Current()->rankingObserver = observer;
  }
  void SetUID(const char*) override {}
  void Update() override {}
  void SetKind(int kind) override { OnlineStandIn::Current()->calls.push_back("board-kind " + std::to_string(kind)); }
  int SendRankGetAroundPlayer(int board, int rowCount, int type) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("board-around " + std::to_string(board) + " " + std::to_string(rowCount) + " " +
                       std::to_string(type));
    OrbixObserver* o = m_observer;
    // Request number 112 marks rows around the player, and 111 in SendRankGet marks rows from a
    // given position.
    s->Answer(s->socialAnswers, [o] { o->OnRequestSuccess(112, "", 0); });
    return 1;
  }
  int SendRankGet(int board, int firstRow, int rowCount, int type, bool withCountries) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("board-top " + std::to_string(board) + " " + std::to_string(firstRow) + " " +
                       std::to_string(rowCount) + " " + std::to_string(type) + " " + (withCountries ? "1" : "0"));
    OrbixObserver* o = m_observer;
    s->Answer(s->socialAnswers, [o] { o->OnRequestSuccess(111, "", 0); });
    return 1;
  }
  // The stand-in's replies carry no rows.
  int RankingSize() const override { return -1; }
  int EntryPosition(int) const override { return 0; }
  const char* EntryName(int) const override { return nullptr; }
  int EntryScore(int) const override { return 0; }
  const int* EntryScoreData(int) const override { return nullptr; }
  void AddScoreEntry(int board, int type, int score, const int* extras, int count) override {
    std::string call = "board-entry " + std::to_string(board) + " " + std::to_string(type) + " " + std::to_string(score);
    // The extras follow in order: board 3, type 1, score 500 with extras 7 and 9 is recorded as
    // "board-entry 3 1 500 7 9". A count of 0 adds nothing.
    for (int i = 0; i < count; ++i) call += " " + std::to_string(extras[i]);
    OnlineStandIn::Current()->calls.push_back(call);
  }
  int SendHighScore() override {
    OnlineStandIn::Current()->calls.push_back("board-send");
    return 1;
  }

 private:
  OrbixObserver* m_observer;
};

// Takes no observer: a caller learns that a ranking has come by asking RankingReceived. Weeks,
// track and rows are those of the academy member of OnlineStandIn, which a test fills in.
class StandInAcademy : public net::AcademyClient {
 public:
  void SetUID(const char*) override {}
  void Update() override { runOne(OnlineStandIn::Current()->socialAnswers); }
  int InitAcademy() override {
    OnlineStandIn::Current()->calls.push_back("academy-init");
    return 1;
  }
  int SendGetRankingAround(int week, int rowCount) override {
    return Ranking("academy-around " + std::to_string(week) + " " + std::to_string(rowCount), week, true);
  }
  int SendGetRankingTop(int week, int rowCount, int firstRow) override {
    // The recorded text keeps the parameter order, with the row count before the first row.
    return Ranking("academy-top " + std::to_string(week) + " " + std::to_string(rowCount) + " " + std::to_string(firstRow),
                   week, false);
  }
  int UploadScore(int score, int second) override {
    OnlineStandIn::Current()->calls.push_back("academy-upload " + std::to_string(score) + " " + std::to_string(second));
    return 1;
  }
  int CarId() const override { return A().carId; }
  int Track() const override { return A().track; }
  void SetTrack(int track) override { A().track = track; }
  int CurrentWeek() const override { return A().currentWeek; }
  int SelectedWeek() const override { return A().selectedWeek; }
  void SetSelectedWeek(int week) override { A().selectedWeek = week; }
  int PeriodStart() const override { return A().periodStart; }
  int PeriodEnd() const override { return A().periodEnd; }
  bool LastRankingAround() const override { return A().around; }
  bool RankingReceived() const override { return A().received; }
  int RankingSize() const override { return static_cast<int>(A().rows.size()); }
  // An index outside the rows gives -666666 for position and score and null for the name.
  int EntryPosition(int i) const override { return Row(i) ? Row(i)->position : -666666; }
  const char* EntryName(int i) const override { return Row(i) ? Row(i)->name.c_str() : nullptr; }
  int EntryScore(int i) const override { return Row(i) ? Row(i)->score : -666666; }

 private:
  static OnlineStandIn::Academy& A() { return OnlineStandIn::Current()->academy; }
  static const OnlineStandIn::Academy::Row* Row(int i) {
    return i >= 0 && i < static_cast<int>(A().rows.size()) ? &A().rows[static_cast<size_t>(i)] : nullptr;
  }
  int Ranking(const std::string& call, int week, bool around) {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back(call);
    // Cleared on each request and set again by the answer, so it stays false until an Update runs
    // that answer. With immediate set it is true before the method returns. The rows themselves
    // are not touched.
    A().received = false;
    A().around = around;
    A().selectedWeek = week;
    s->Answer(s->socialAnswers, [] { A().received = true; });
    return 1;
  }
};

net::LoginClient* makeLogin(OrbixObserver* observer) { return new StandInLogin(observer); }
net::ServerConfigClient* makeConfig(OrbixObserver* observer, const char*) { return new StandInConfig(observer); }
net::LobbyClient* makeLobby(OrbixMPBaseObserver* observer, const char* url) {
  OnlineStandIn::Current()->calls.push_back(std::string("make-lobby ") + url);
  // StandInLobby gets no observer of its own; its answers and every Push go to this one, so it is
  // stored before the client is handed out.
  OnlineStandIn::Current()->lobbyObserver = observer;
  if (OnlineStandIn::Current()->lobbyOverSocket) return new SocketLobby(observer, url);
  return new StandInLobby();
}
net::FriendsClient* makeFriends(OrbixObserver* observer) { return new StandInFriends(observer); }
net::MailClient* makeMail(OrbixObserver* observer) { return new StandInMail(observer); }
net::UserClient* makeUser(OrbixObserver* observer) { return new StandInUser(observer); }
net::LeaderboardClient* makeLeaderboard(OrbixObserver* observer) { return new StandInLeaderboard(observer); }
net::AcademyClient* makeAcademy(OrbixObserver*) {
  OnlineStandIn* s = OnlineStandIn::Current();
  // A null client lets a test run the code as if the academy service did not exist.
  return s->academyMissing ? nullptr : new StandInAcademy();
}

}  // namespace

OnlineStandIn::OnlineStandIn()
    : m_table{makeLogin, makeConfig, makeLobby, makeFriends, makeMail, makeUser, makeLeaderboard, makeAcademy} {
  // Set before the table is installed, because the factories in it use Current() as soon as they
  // are called.
  g_current = this;
  net::VexnetClient::Get().Reset();
  net::SetOnlineClient(&m_table);
}

OnlineStandIn::~OnlineStandIn() {
  // Reset runs while the table and g_current are still in place. The table is then withdrawn
  // because it is a member and disappears with this object.
  net::VexnetClient::Get().Reset();
  net::SetOnlineClient(nullptr);
  g_current = nullptr;
}

OnlineStandIn* OnlineStandIn::Current() { return g_current; }

// With immediate set the observer is called before the request returns, so a client must finish
// its own state changes before calling this. Otherwise the answer waits for an Update that serves
// the given queue.
void OnlineStandIn::Answer(std::deque<std::function<void()>>& queue, std::function<void()> answer) {
  if (immediate) answer();
  else queue.push_back(answer);
}

// The pointer refers into rooms and becomes invalid when a room is added.
OnlineStandIn::Room* OnlineStandIn::FindRoom(int id) {
  for (Room& room : rooms)
    if (room.id == id) return &room;
  return nullptr;
}

// Adds a room of another player without entering it: localRoom and master stay unchanged and
// nothing is pushed. The host only names the room and has to appear in members to count as a
// player.
int OnlineStandIn::AddRoom(const std::string& host, const std::vector<uint8_t>& attributes,
                           const std::vector<std::string>& members, int capacity) {
  Room room;
  room.id = nextRoomId++;
  room.name = host;
  room.capacity = capacity;
  room.attributes = attributes;
  for (const std::string& name : members) room.members.push_back({name, 0, ""});
  rooms.push_back(room);
  return room.id;
}

void OnlineStandIn::Push(int kind, const LobbyWriter& body) {
  std::vector<uint8_t> bytes = body.Bytes();
  // Pushes share the queue with the replies, so the observer receives both in the order in which
  // they were caused.
  Answer(lobbyAnswers, [this, kind, bytes] {
    std::unique_ptr<DataPacket> packet = LobbyPacket(bytes);
    lobbyObserver->OnMPProcessPushMessages(packet.get(), kind);
  });
}

void OnlineStandIn::RemoteJoin(int roomId, const std::string& name, const std::string& params) {
  Room* room = FindRoom(roomId);
  if (room == nullptr) return;
  room->members.push_back({name, 0, params});
  // The push goes out only when the local player is in that room; for other rooms the change shows
  // in the next list or join reply. Capacity is not checked here.
  if (localRoom == roomId) Push(17, LobbyWriter().Member(name, 0, params));
}

void OnlineStandIn::RemoteLeave(int roomId, const std::string& name) {
  Room* room = FindRoom(roomId);
  if (room == nullptr) return;
  room->members.erase(std::remove_if(room->members.begin(), room->members.end(),
                                     [&](const Member& m) { return m.name == name; }),
                      room->members.end());
  // The longest-standing member left becomes master: when ann leaves a room of ann and bob, the
  // push carries "bob", then "ann". An emptied room gives an empty text.
  const std::string newMaster = room->members.empty() ? "" : room->members.front().name;
  if (localRoom == roomId) Push(21, LobbyWriter().Text(newMaster).Text(name));
}

void OnlineStandIn::RemoteKick(int roomId, const std::string& name) {
  Room* room = FindRoom(roomId);
  if (room == nullptr) return;
  room->members.erase(std::remove_if(room->members.begin(), room->members.end(),
                                     [&](const Member& m) { return m.name == name; }),
                      room->members.end());
  const bool local = name == LocalName();
  // Sent after the removal, with the room's name and the kicked player's name. A kick of the local
  // player is reported even if localRoom is a different room.
  if (localRoom == roomId || local) Push(32, LobbyWriter().Text(room->name).Text(name));
  if (local) {
    localRoom = -1;
    master = false;
  }
}

void OnlineStandIn::AnnounceGameServer(const std::string& host, uint16_t tcpPort, uint16_t udpPort, int32_t value) {
  // The casts keep the bits of ports above 32767: 50000 becomes -15536 and is written as C3 50.
  Push(50, LobbyWriter().Text(host).Short(static_cast<int16_t>(tcpPort)).Short(static_cast<int16_t>(udpPort)).Int(value));
}

}  // namespace kestrtest
