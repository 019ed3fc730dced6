// The lobby client over a socket double: the request table, the reply and push table, the
// friend-name list, the configuration and the error paths.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/support/LobbyTestKit.h"
#include "online/support/OnlineFixture.h"
#include "online/support/ScriptedSocket.h"
#include "online/web/OrbixUserFriend.h"

namespace {

using onlinetest::RecordingLobbyObserver;
using onlinetest::ScriptedSocket;

// A frame of the type with the ints as fields.
std::string frame(int type, std::initializer_list<int> ints = {}) {
  // On the wire a frame is a two-byte length, the bytes 01 02, the type as a big-endian int and
  // then the fields. So frame(6, {0}) gives 00 0a 01 02 00 00 00 06 00 00 00 00: twelve bytes,
  // with a length of 10 that leaves itself out.
  DataPacketLobby packet;
  packet.InitMessage(type);
  for (int value : ints) packet.addInt(value);
  packet.packMessage();
  // The length is passed along because a frame is full of zero bytes; a string built from the
  // pointer alone would end at the first one.
  return std::string(packet.getMessageBody(), static_cast<size_t>(packet.getMessageLen()));
}

// Brings a client to a known state in steps: connect() ends in state 1 and login() in state 2, and
// both clear the sent bytes and the observer's calls so that a test sees just its own traffic.
// deliver() plays the server, and the client reads what it is given when Update() runs.
class LobbyClient : public onlinetest::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // Written before a client is built, so that one constructed with a null URL finds its server
    // here.
    folder.write("oconf.bar", "TQI: 7\nOrbiqMPURL: socket://double:1\n");
  }

  // A client connected over a double (no ping: no constructor URL), in state 1.
  void connect(OrbixMPLobby& client) {
    // The connection object exists after this call, and the double must be in it before the first
    // Update(). That Update() starts the opening, and the second one finds it finished and sends
    // message 1.
    client.mpSendEstablishConnection();
    socket = new ScriptedSocket();
    client.GetConnection()->replaceSocket(socket);
    client.Update();
    client.Update();
    ASSERT_TRUE(client.GetConnection()->isConnected());
    // Just the first eight bytes are compared: length, 01 02 and type 1. The tail is taken from
    // the sent bytes themselves, so the int behind the type may hold any value.
    ASSERT_EQ(socket->sent, frame(1, {0}).substr(0, 8) + socket->sent.substr(8));
    deliver(client, frame(2));
    ASSERT_EQ(client.GetState(), 1);
    socket->sent.clear();
    observer.calls.clear();
  }
  void login(OrbixMPLobby& client) {
    connect(client);
    client.mpSendLobbyLogin(7, "me", 2, 1);
    // Result 0 accepts the login; another value would take the client back to state 1.
    deliver(client, frame(6, {0}));
    ASSERT_EQ(client.GetState(), 2);
    socket->sent.clear();
    observer.calls.clear();
  }
  // Hands the frame over and updates until it is handled (length step, then body).
  void deliver(OrbixMPLobby& client, const std::string& bytes) {
    // Bytes are appended, so input that has not been read yet stays in front of the new frame.
    socket->input += bytes;
    for (int i = 0; i < 4; ++i) {
      // Looked at before the update, so one more Update() runs after the input has been drained
      // and the finished packet is sure to be handled. Four rounds are the cap, so unread input
      // cannot hang a test.
      const bool last = socket->input.empty();
      client.Update();
      // A frame may make the client close its connection, and the pointer to the double must not
      // be used after that.
      if (!client.GetConnection()->hasSocket()) {
        socket = nullptr;  // dropped with the connection
        return;
      }
      if (last) return;
    }
  }

  // While its client pointer is set, a recorded call ends in " s=" with the client's state at that
  // moment and " m="; without a client those parts are missing. The number behind @ matches the
  // bytes read so far: 2 + 4 for the type gives 6, and 4 more for the result give 10.
  RecordingLobbyObserver observer;
  // Not owned here: the connection holds the double and drops it when it closes.
  ScriptedSocket* socket = nullptr;
};

TEST_F(LobbyClient, ConfigurationGivesGameIdHostAndPort) {
  struct Case {
    const char* file;  // null: no file
    const char* url;
    bool result;
    int gameId;
    const char* host;
    int port;
  };
  // A constructor URL wins over the one in the file, but a missing file fails the load before the
  // URL is used. A URL without a port also fails, yet its host and the game id are already stored.
  // A file without a TQI line, or with an empty line ahead of it, still loads and gives game id 0.
  const Case cases[] = {
      {"TQI: 7\n", "socket://10.0.0.5:4567", true, 7, "10.0.0.5", 4567},
      {"TQI: 7\n", "socket://lobby", false, 7, "lobby", 0},
      {"TQI: 8\r\nOrbiqMPURL: socket://file:99\r\n", nullptr, true, 8, "file", 99},
      {"OrbiqMPURL: socket://file:99\n", "socket://ctor:5", true, 0, "ctor", 5},
      {"\nTQI: 7\n", "socket://ctor:5", true, 0, "ctor", 5},
      {nullptr, "socket://ctor:5", false, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    onlinetest::resetOnlineClient();
    if (c.file != nullptr) {
      folder.write("oconf.bar", c.file);
    } else {
      // SetUp() or an earlier row has left a file behind, so the row without one has to delete it.
      std::remove(folder.file("oconf.bar").c_str());
    }
    OrbixMPLobby client(&observer, c.url);
    EXPECT_EQ(client.LoadConfig(), c.result) << c.file;
    EXPECT_EQ(client.GetGameId(), c.gameId) << c.file;
    if (c.host == nullptr) {
      EXPECT_EQ(client.GetServerHost(), nullptr);
    } else {
      EXPECT_STREQ(client.GetServerHost(), c.host) << c.file;
    }
    EXPECT_EQ(client.GetServerPort(), c.port) << c.file;
  }
}

TEST_F(LobbyClient, RequestsBeforeLoginAreRefused) {
  OrbixMPLobby client(&observer, nullptr);
  connect(client);
  // The client is connected but still in state 1, so the request is turned down locally with error
  // 50. No bytes leave and no request is marked as outstanding.
  client.mpSendGetLobbyList(7, -5, 0, nullptr, 1);
  EXPECT_EQ(observer.calls, std::vector<std::string>{"network 50"});
  EXPECT_EQ(client.GetErrorCode(), 50);
  EXPECT_TRUE(socket->sent.empty());
  EXPECT_EQ(client.GetLobbyStatus(), OrbixMPLobby::kNoRequest);
}

TEST_F(LobbyClient, ListRequestClampsStartAndCount) {
  OrbixMPLobby client(&observer, nullptr);
  login(client);
  client.mpSendGetLobbyList(7, -5, 0, nullptr, 1);
  // Behind the length 0x11 = 17 come 01 02, type 13, the 7, the byte 1, the int 0 and the bytes 0
  // and 1. The -5 leaves no trace in the frame.
  EXPECT_EQ(socket->sent, std::string("\x00\x11\x01\x02\x00\x00\x00\x0d\x00\x00\x00\x07\x01\x00\x00\x00\x00\x00\x01", 19));
  // The error code is -1 while the request is open and turns 0 when a good reply arrives.
  EXPECT_EQ(client.GetErrorCode(), -1);
  EXPECT_EQ(client.GetLobbyStatus(), 11);
  EXPECT_TRUE(client.IsAwaitingReply());
  // The result 0 is read before the observer is called, and the 3 behind it is left for the
  // observer to read.
  deliver(client, frame(14, {0, 3}));
  EXPECT_EQ(observer.names(), std::vector<std::string>{"list @10"});
  EXPECT_EQ(client.GetErrorCode(), 0);
  EXPECT_FALSE(client.IsAwaitingReply());
}

struct ReplyCase {
  const char* name;
  // The request the client is made to believe is open. A reply is accepted when it fits this kind,
  // apart from type 104, which is taken with any kind.
  int requestKind;
  int replyType;
  std::vector<int> fields;
  const char* call;  // "" for none
  int state;         // after the reply
};

TEST_F(LobbyClient, RepliesReachTheirSuccessCalls) {
  // Result 0 leads to the success call; another result leads to "function" with that number, and a
  // reply with no result to "network 40". Join moves to state 3 and launch to 5, while a refused
  // launch stays in 2. Replies that fit no open request are dropped without a call.
  const std::vector<ReplyCase> cases = {
      {"join", 14, 16, {0}, "join @10 s=3 m=0", 3},
      {"leave", 3, 20, {0}, "leave s=2 m=0", 2},
      {"info", 13, 23, {0}, "info @10 s=2 m=0", 2},
      {"kick", 6, 25, {0}, "kick s=2 m=0", 2},
      {"game parameter", 8, 34, {0}, "param 34 s=2 m=0", 2},
      {"user parameter", 7, 37, {0}, "param 37 s=2 m=0", 2},
      {"status", 4, 40, {0}, "param 40 s=2 m=0", 2},
      {"launch", 9, 43, {0}, "start @10 s=5 m=0", 5},
      {"rejoin", 15, 46, {0}, "rejoin 0 @10 s=2 m=0", 2},
      {"for name", 10, 53, {0}, "list @10 s=2 m=0", 2},
      {"for friend", 12, 55, {0}, "list @10 s=2 m=0", 2},
      {"cancel", 17, 75, {0}, "cancel s=2 m=0", 2},
      {"list with parameters", 19, 97, {0}, "list @10 s=2 m=0", 2},
      {"name with parameters", 18, 98, {0}, "list @10 s=2 m=0", 2},
      {"friend with parameters", 20, 100, {0}, "list @10 s=2 m=0", 2},
      {"counter", 2, 102, {0, 9}, "counter @10 s=2 m=0", 2},
      {"predefined without kind check", 21, 104, {0}, "predefined @10 s=2 m=0", 2},
      {"reply that matches no request", 21, 16, {0}, "", 2},
      {"login reply without a login", 21, 6, {0}, "", 2},
      {"disconnect reply without a disconnect", 21, 4, {}, "", 2},
      {"unlisted type", 3, 51, {0}, "", 2},
      {"broken reply", 13, 23, {}, "network 40 s=2 m=0", 2},
      {"refused leave", 3, 20, {9}, "function 9 s=2 m=0", 2},
      {"launch refused", 9, 43, {12}, "function 12 s=2 m=0", 2},
  };
  for (const ReplyCase& c : cases) {
    observer.calls.clear();
    OrbixMPLobby client(&observer, nullptr);
    observer.client = &client;
    login(client);
    // Sets state 2 and the open request directly, so a row needs no real request with its
    // arguments.
    client.SetSessionForTests(2, c.requestKind, false);
    // Built by hand because frame() takes an initializer list and the row's fields are a vector.
    DataPacketLobby reply;
    reply.InitMessage(c.replyType);
    for (int value : c.fields) reply.addInt(value);
    reply.packMessage();
    deliver(client, std::string(reply.getMessageBody(), static_cast<size_t>(reply.getMessageLen())));
    const std::vector<std::string> expected =
        std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
    EXPECT_EQ(observer.calls, expected) << c.name;
    EXPECT_EQ(client.GetState(), c.state) << c.name;
    // Even the broken reply, which is reported as a network error, leaves the connection open.
    EXPECT_TRUE(client.GetConnection()->isConnected()) << c.name;
    // A failure ends the open request just as a success does. A dropped reply ends nothing, so
    // those rows are left out here.
    if (!expected.empty()) {
      EXPECT_FALSE(client.IsAwaitingReply()) << c.name;
      EXPECT_EQ(client.GetLobbyStatus(), OrbixMPLobby::kNoRequest) << c.name;
    }
    // The client dies at the end of this round, while the observer lives on in the fixture and
    // would keep a dangling pointer.
    observer.client = nullptr;
  }
}

TEST_F(LobbyClient, RefusedLoginAndCreateGoBackToTheEarlierState) {
  OrbixMPLobby client(&observer, nullptr);
  observer.client = &client;
  connect(client);
  // The client moves on before the observer is told: a refused login is reported in state 2 and a
  // refused create in state 3 with m=1. The step back to state 1 or 2 follows the call.
  client.mpSendLobbyLogin(7, "me", 2, 1);
  deliver(client, frame(6, {5}));
  // The observer hears the refusal while the reply's state stands; after it, no login.
  EXPECT_EQ(observer.calls.back(), "function 5 s=2 m=0");
  EXPECT_EQ(client.GetState(), 1);
  EXPECT_EQ(client.GetErrorCode(), 5);
  client.mpSendLobbyLogin(7, "me", 2, 1);
  deliver(client, frame(6, {0}));
  EXPECT_EQ(observer.calls.back(), "login @10 s=2 m=0");
  client.mpSendCreateLobby("room", 4, 2, 0, nullptr, 0, nullptr, 0, nullptr);
  deliver(client, frame(12, {7}));
  EXPECT_EQ(observer.calls.back(), "function 7 s=3 m=1");
  EXPECT_EQ(client.GetState(), 2);
  EXPECT_FALSE(client.mpIsMaster());
  // The error text is the reply message, bounded by its length.
  const std::string reply = frame(12, {7}).substr(2);
  ASSERT_NE(client.getErrMsg(), nullptr);
  // Compared as memory because the message has zero bytes in it. It is the 12-byte frame without
  // its length, so 10 bytes are checked and the terminator must stand at index 10.
  EXPECT_EQ(std::memcmp(client.getErrMsg(), reply.data(), reply.size()), 0);
  EXPECT_EQ(client.getErrMsg()[reply.size()], '\0');
  // A second create shows that the refusal left nothing behind that blocks a new request.
  client.mpSendCreateLobby("room", 4, 2, 0, nullptr, 0, nullptr, 0, nullptr);
  deliver(client, frame(12, {0}));
  EXPECT_EQ(observer.calls.back(), "create @10 s=3 m=1");
  EXPECT_TRUE(client.mpIsInRoom());
  EXPECT_FALSE(client.mpIsInGame());
  observer.client = nullptr;
}

TEST_F(LobbyClient, PushesAndAutoMatch) {
  OrbixMPLobby client(&observer, nullptr);
  observer.client = &client;
  login(client);
  // This push needs no auto-match, so it is passed on with its field still unread.
  deliver(client, frame(17, {1}));
  deliver(client, frame(76));  // auto-match is off: dropped
  // Dropped as well, since no auto-match has been asked for; the same frame counts after the
  // request.
  deliver(client, frame(57, {16433}));
  // An auto-match request sets its own flag and does not wait for a reply as other requests do.
  client.mpSendAutoMatchRequest("a", 1, "b", 1, 1, 2, 3);
  EXPECT_FALSE(client.IsAwaitingReply());
  EXPECT_TRUE(client.IsAutoMatch());
  deliver(client, frame(57, {16433}));
  deliver(client, frame(76, {2}));
  // Of the type 57 pushes, 16433 and a missing field reach the auto-match call, the latter as 0,
  // while 3 arrives as an error. The state stays 3 until type 44 makes it 5.
  deliver(client, frame(57, {3}));
  deliver(client, frame(57));
  deliver(client, frame(44));
  deliver(client, frame(50));
  EXPECT_EQ(observer.calls, (std::vector<std::string>{"push 17 @6 s=2 m=0", "automatch 16433 s=3 m=0",
                                                      "push 76 @6 s=3 m=0", "function 3 s=3 m=0",
                                                      "automatch 0 s=3 m=0", "push 44 @6 s=5 m=0",
                                                      "push 50 @6 s=5 m=0"}));
  EXPECT_EQ(client.GetErrorCode(), 0);
  // The flag and the state change at once, before the server answers; status 17 is the open cancel
  // request.
  client.mpSendCancelAutoMatchRequest();
  EXPECT_FALSE(client.IsAutoMatch());
  EXPECT_EQ(client.GetState(), 2);
  EXPECT_EQ(client.GetLobbyStatus(), 17);
  observer.client = nullptr;
}

TEST_F(LobbyClient, FriendListTakesThirtyNamesFromTheLast) {
  OrbixUserFriend friends;
  std::string reply = "x|40|x|";
  for (int i = 0; i < 40; ++i) {
    // Name 5 is longer than an entry may be, so the cut to 127 characters shows up inside the
    // list.
    const std::string name = i == 5 ? std::string(140, 'n') : "f" + std::to_string(i);
    reply += std::to_string(100 + i) + "^" + name + "^FR^1,0,0^0^0^^0^fr^k^1|";
  }
  friends.StartResponseParser(reply.data(), static_cast<int>(reply.size()));
  friends.OnUpdateSuccess(61);
  ASSERT_EQ(friends.GetFriendsCount(), 40);
  unsigned char count = 0;
  // Of the forty records f0 to f39, f29 down to f0 go in and the last ten are left out.
  const std::string names = OrbixMPLobby::BuildFriendNames(&friends, count);
  EXPECT_EQ(count, 30);
  std::string expected;
  for (int i = 29; i >= 0; --i) {
    const std::string name = i == 5 ? std::string(127, 'n') : "f" + std::to_string(i);
    // A name has a two-byte length in front. With at most 127 characters the high byte is 0 and
    // the low one fits a char.
    expected += std::string(1, '\0') + static_cast<char>(name.size()) + name;
  }
  EXPECT_EQ(names, expected);
  OrbixMPLobby client(&observer, nullptr);
  login(client);
  client.mpSendGetLobbyForFriend(5, 1, &friends);
  // Type 0x36 = 54, the 5, a byte 30, the int 0, the 1 and then the number of names, again 30.
  const std::string head("\x01\x02\x00\x00\x00\x36\x00\x00\x00\x05\x1e\x00\x00\x00\x00\x01\x1e", 17);
  EXPECT_EQ(socket->sent.substr(2), head + expected);
  socket->sent.clear();
  OrbixUserFriend none;
  // The first request is still unanswered, yet this one goes out. An empty friend list is sent as
  // zero names and is not refused.
  client.mpSendGetLobbyForFriendWithGameParam(5, 1, &none, nullptr);
  EXPECT_EQ(socket->sent.substr(2),
            std::string("\x01\x02\x00\x00\x00\x63\x00\x00\x00\x05\x00\x00\x00\x00\x00\x01\x00\x00", 18));
}

TEST_F(LobbyClient, ClosingAndLosingTheConnection) {
  OrbixMPLobby client(&observer, nullptr);
  observer.client = &client;
  login(client);
  deliver(client, frame(4));  // no disconnect outstanding: dropped
  EXPECT_TRUE(observer.calls.empty());
  client.mpSendDisconnect();
  EXPECT_EQ(socket->sent, frame(3, {0}).substr(0, 8) + socket->sent.substr(8));
  EXPECT_EQ(client.GetLobbyStatus(), 16);
  deliver(client, frame(4));
  EXPECT_EQ(observer.calls, std::vector<std::string>{"disconnected s=0 m=0"});
  EXPECT_FALSE(client.GetConnection()->isConnected());
  // With no connection left there is no reply to wait for, so the observer is called directly.
  client.mpSendDisconnect();  // not connected: at once
  EXPECT_EQ(observer.calls.back(), "disconnected s=0 m=0");
  // Once the connection is gone, each Update() reports network error -2 again; it is not a
  // one-time event.
  for (int i = 0; i < 3; ++i) client.Update();
  EXPECT_EQ(observer.names(), (std::vector<std::string>{"disconnected", "disconnected", "network -2", "network -2",
                                                        "network -2"}));
  observer.client = nullptr;
}

TEST_F(LobbyClient, AFailedOpeningReportsOnEveryUpdate) {
  OrbixMPLobby client(&observer, "socket://127.0.0.1:0");
  client.mpSendEstablishConnection();  // port 0: the socket is never made
  client.Update();
  client.Update();
  EXPECT_EQ(observer.calls, (std::vector<std::string>{"network -2", "network -2"}));
  EXPECT_EQ(client.GetConnectPhase(), OrbixMPBase::PHASE_FAILED);
  observer.calls.clear();
  OrbixMPLobby idle(&observer, nullptr);
  idle.Update();  // no connection object: nothing
  EXPECT_TRUE(observer.calls.empty());
}

}  // namespace
