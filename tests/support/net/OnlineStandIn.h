// A stand-in online service installed through the client's factory table: scripted
// login, server-configuration, lobby and social components that answer their requests
// through the observers the library gave them. Answers come at once (immediate) or at the
// component's next Update, one answer per Update.
//
// The lobby keeps rooms and their members. The local player's requests change them and
// are answered with reply bodies written by LobbyWriter from the protocol's field lists;
// the Remote* calls play the other members (their joins, departures and kicks) and deliver
// the pushes the lobby would send the local player.
//
//   kestrtest::OnlineStandIn service;             // installs itself, removes itself after
//   service.immediate = true;
//   service.loginError = 67;                     // the web login is refused with 67
//   int room = service.AddRoom("bob", attributes, {"bob", "cy"});
//   service.RemoteJoin(room, "dee");             // push 17 to the local player
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "net/vexnet/OnlineClient.h"
#include "LobbyWriter.h"

namespace kestrtest {

class OnlineStandIn {
 public:
  OnlineStandIn();
  ~OnlineStandIn();
  OnlineStandIn(const OnlineStandIn&) = delete;
  OnlineStandIn& operator=(const OnlineStandIn&) = delete;

  static OnlineStandIn* Current();

  // How requests are answered.
  bool immediate = false;
  int loginError = 0;          // 0 success, else the web login's error code
  bool loginTimesOut = false;  // the web login times out
  bool networkError = false;   // every login request ends in a network error
  std::string lobbyAddress = "127.0.0.1:7000";
  bool lobbyAccepts = true;    // the lobby server confirms connection and login
  // The lobby client talks to a LobbyHub over loopback TCP at the lobby address (shared by
  // several processes) instead of the scripted lobby below; its answers arrive at the
  // client's Update as the hub sends them.
  bool lobbyOverSocket = false;
  // The player's name in the service ("" gives the user name as typed) and user number.
  std::string serviceName;
  std::string userNumber = "4242";

  // What the components were asked, in order ("login u1 pw Android", "logout", "lobby-server",
  // "make-lobby socket://...", "connect", "lobby-login 77 uid-u1 6 1", "create-lobby ...",
  // "join 101 3 <params>", "list 4242 0 15 1", "list-name bob", "leave", "kick cy",
  // "user-param <text>", "game-param 128", "status 3", "launch", "disconnect",
  // "friends 0 0", "add-friend <name>", "mail <recipient> <type>", "lost-password <name>",
  // "board-kind 2", "board-around 0 5 1", "board-top 2 0 10 2 1", "academy-init",
  // "academy-around 3 5", "academy-top 3 10 0", "academy-upload 61234 5").
  std::vector<std::string> calls;
  unsigned int tqi = 77;

  // Runs an answer now (immediate) or queues it for the component's next Update.
  void Answer(std::deque<std::function<void()>>& queue, std::function<void()> answer);
  // The lobby client's state value (2 logged in, 3 in a room).
  int lobbyState = 0;
  std::deque<std::function<void()>> loginAnswers;
  std::deque<std::function<void()>> lobbyAnswers;
  std::deque<std::function<void()>> socialAnswers;
  OrbixObserver* loginObserver = nullptr;
  OrbixMPBaseObserver* lobbyObserver = nullptr;

  // The scripted lobby.
  struct Member {
    std::string name;
    uint8_t status = 0;
    std::string params;
  };
  struct Room {
    int id = 0;
    std::string name;
    int capacity = 6;
    std::vector<uint8_t> attributes;
    std::vector<Member> members;
  };
  std::vector<Room> rooms;
  int localRoom = -1;  // the room the local player is in
  bool master = false;
  int nextRoomId = 101;
  Room* FindRoom(int id);
  // A room of another host (its first member); answers its id.
  int AddRoom(const std::string& host, const std::vector<uint8_t>& attributes, const std::vector<std::string>& members,
              int capacity = 6);
  // The local player's name in the service.
  std::string LocalName() const { return m_localName; }

  // A push to the local player: kind and body.
  void Push(int kind, const LobbyWriter& body);
  // Another member joins the room (push 17 when the local player is in it).
  void RemoteJoin(int room, const std::string& name, const std::string& params = "");
  // A member leaves; the room's first remaining member is its master (push 21).
  void RemoteLeave(int room, const std::string& name);
  // The room's master kicks a member (push 32).
  void RemoteKick(int room, const std::string& name);
  // The lobby names the game server (push 50).
  void AnnounceGameServer(const std::string& host, uint16_t tcpPort, uint16_t udpPort, int32_t value = 0);

  // The friends component's list (answered for request 61).
  struct Friend {
    std::string number;
    std::string name;
    int state = 0;
  };
  std::vector<Friend> friends;
  bool mailFails = false;
  bool lostPasswordFails = false;
  OrbixObserver* rankingObserver = nullptr;

  // The weekly challenge (the academy component; none made while academyMissing). A
  // ranking request stores its week and kind and is received with the social answers.
  struct Academy {
    int carId = -1, track = -1, currentWeek = -1, selectedWeek = -1, periodStart = -1, periodEnd = -1;
    bool around = true;
    bool received = false;
    struct Row {
      int position;
      std::string name;
      int score;
    };
    std::vector<Row> rows;
  };
  Academy academy;
  bool academyMissing = false;

  void SetLocalName(const std::string& name) { m_localName = name; }

 private:
  const net::OnlineClientTable m_table;
  std::string m_localName;
};

}  // namespace kestrtest
