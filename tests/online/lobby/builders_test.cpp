// Every lobby request builder's frame, sent over loopback to the stand-in lobby, which
// checks it against its own encoding of the request tables (tests/online/standin/
// lobbycodec.py), and the frame limits of what the stand-in sends back.
#include <gtest/gtest.h>

#include <string>

#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/ConnectionLobby.h"
#include "online/support/LobbyTestKit.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::pumpUntil;

class LobbyBuilders : public onlinetest::OnlineTest {
 protected:
  bool startLobby(const std::string& sessions) { return service.start(sessions, "127.0.0.1", "lobby.py"); }
  bool open(ConnectionLobby& connection) {
    return pumpUntil([&] { return connection.isConnected(); }, [&] { connection.connect(); });
  }
};

const char kBuilderSession[] = R"([[
  {"recv": 1, "expect": [["any_int"]]},
  {"recv": 5, "expect": [["int", 7], ["str", "player"], ["byte", 1]]},
  {"recv": 5, "expect": [["int", 7], ["str", "gcid"], ["byte", 1], ["byte", 2], ["str", "alias"], ["str", ""]]},
  {"recv": 11, "expect": [["str", "room"], ["byte", 4], ["byte", 8], ["short", 300], ["blob", "d1"],
                          ["blob", null], ["set", [[0, 3, "abc"]]]]},
  {"recv": 11, "expect": [["str", "room"], ["byte", 4], ["byte", 8], ["short", -2], ["blob", ""],
                          ["blob", "e"], ["set", null], ["byte", 2], ["str", "a"], ["str", "bc"]]},
  {"recv": 13, "expect": [["int", 42], ["byte", 10], ["int", 5], ["set", null], ["byte", 1]]},
  {"recv": 15, "expect": [["int", 99], ["byte", 1], ["blob", "xyz"]]},
  {"recv": 19, "expect": []},
  {"recv": 22, "expect": [["int", 123]]},
  {"recv": 24, "expect": [["str", "bob"]]},
  {"recv": 33, "expect": [["blob", "gp"], ["set", [[0, 3, "abc"]]]]},
  {"recv": 33, "expect": [["blob", "gp"]]},
  {"recv": 36, "expect": [["blob", "up"]]},
  {"recv": 39, "expect": [["byte", 3]]},
  {"recv": 42, "expect": []},
  {"recv": 45, "expect": [["int", 77]]},
  {"recv": 52, "expect": [["int", 0], ["byte", 0], ["int", 0], ["blob", "room"]]},
  {"recv": 54, "expect": [["int", 5], ["byte", 2], ["int", 0], ["byte", 1], ["byte", 2], ["names", ["ann", "bo"]]]},
  {"recv": 56, "expect": [["blob", "a"], ["short", -1], ["short", -1], ["blob", "bb"], ["int", 10], ["int", -20],
                          ["short", 3]]},
  {"recv": 74, "expect": []},
  {"recv": 96, "expect": [["int", 42], ["byte", 1], ["int", 0], ["set", [[0, 3, "abc"]]], ["byte", 0]]},
  {"recv": 97, "expect": [["int", 0], ["byte", 0], ["int", 0], ["blob", "r"]]},
  {"recv": 99, "expect": [["int", 5], ["byte", 1], ["int", 0], ["byte", 0], ["byte", 1], ["names", ["ann"]],
                          ["set", null]]},
  {"recv": 101, "expect": []},
  {"recv": 103, "expect": [["blob", "pre"], ["blob", "dd"], ["short", 9], ["set", [[1, 2, "x"]]],
                           ["set", [[1, 4, "x"]]]]},
  {"recv": 3, "expect": [["any_int"]]},
  {"recv": 9, "expect": []}
]])";

TEST_F(LobbyBuilders, EveryBuilderSendsTheFrameOfTheTables) {
  folder.write("oconf.bar", "GAME_PARAM_COUNT: 3\nGAME_PARAM_TYPE: 3|4|5\n");
  ASSERT_TRUE(startLobby(kBuilderSession));
  ConnectionLobby connection("127.0.0.1", service.port());
  ASSERT_TRUE(open(connection));
  CLobbyParameterAndQuery set;
  set.SetParameterValue(0, "abc");
  CLobbyParameterAndQuery conditions;
  conditions.AddQueryCondition(1, 2, "x");
  CLobbyParameterAndQuery parameters;
  parameters.SetParameterValue(1, "x");
  const std::string twoNames("\x00\x03" "ann" "\x00\x02" "bo", 9);
  connection.sendLobbyLoginPackage(7, "player", 6, 1);
  connection.sendLobbyLoginPackageWithGameCenter(7, "gcid", 4, 1, 2, "alias", "");
  connection.sendCreateLobbyPackage(7, "room", 4, 8, 300, "d1", 2, nullptr, 0, &set);
  connection.sendCreateLobbyPackageWithGameCenter(7, "room", 4, 8, -2, "", 0, "e", 1, nullptr, {"a", "bc"});
  connection.sendGetLobbyListPackage(7, 42, 5, 10, nullptr, 1);
  connection.sendJoinLobbyPackage(99, 1, "xyz", 3);
  connection.sendLeaveLobbyPackage();
  connection.sendGetLobbyInfo(123);
  connection.sendKickOutPackage("bob");
  connection.sendSetGameParameter("gp", 2, &set);
  connection.sendSetGameParameter("gp", 2, nullptr);
  connection.sendSetUserParameter("up", 2);
  connection.sendSetPlayerStatusPackage(3);
  connection.sendLunchLobbyGamePackage();
  connection.sendRejoinLobbyPackage(77);
  connection.sendGetLobbyForName("room");
  connection.sendGetLobbyForFriend(5, 1, 2, twoNames.data(), 9);
  connection.sendAutoMatchPackage("a", 1, "bb", 2, 10, -20, 3);
  connection.sendCancelAutoMatchPackage();
  connection.sendGetLobbyListPackageWithGameParam(7, 42, 0, 1, &set, 0);
  connection.sendGetLobbyForNameWithGameParam("r");
  connection.sendGetLobbyForFriendWithGameParam(5, 0, 1, twoNames.data(), 5, nullptr);
  connection.sendGetPlayerCounter();
  connection.sendJoinPredefinedLobbyPackage("pre", 3, "dd", 2, 9, &conditions, &parameters);
  connection.sendFinishConnectionPackage();
  clock.advance(10001);
  EXPECT_TRUE(connection.keepConnectionAlive());
  ASSERT_TRUE(onlinetest::waitForLogLines(service, "frame ", 27)) << service.log();
  EXPECT_EQ(onlinetest::countLogLines(service, "frame "), 27u);
  for (const std::string& line : onlinetest::logLines(service, "frame ")) {
    EXPECT_NE(line.find(" ok"), std::string::npos) << line;
  }
}

TEST_F(LobbyBuilders, FramesOf4096BytesArriveAnd4097Drops) {
  ASSERT_TRUE(startLobby(R"([[{"recv": 1}, {"body_size": 4096}, {"body_size": 4097}, {"hold": true}]])"));
  ConnectionLobby connection("127.0.0.1", service.port());
  ASSERT_TRUE(open(connection));
  ASSERT_TRUE(pumpUntil([&] { return connection.incomingCount() == 1; }, [&] { connection.receiveDataLen(); }));
  DataPacket* packet = connection.getNextIncomingPacket();
  EXPECT_EQ(packet->getMessageLen(), 4096);
  delete packet;
  EXPECT_TRUE(pumpUntil([&] { return !connection.isConnected(); }, [&] { connection.receiveDataLen(); }));
  EXPECT_EQ(connection.incomingCount(), 0);
}

}  // namespace
