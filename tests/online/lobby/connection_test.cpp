// The lobby connection through a socket double: opening, frame reassembly, the send queue,
// keep-alive, retry copies and the base connection's one-byte frames and text letters.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/DefaultDataPacket.h"
#include "online/support/OnlineFixture.h"
#include "online/support/ScriptedSocket.h"

namespace {

using onlinetest::ScriptedSocket;

class LobbyConnection : public onlinetest::OnlineTest {
 protected:
  // A connection opened over a double; the opening message 1 is already sent.
  template <class C>
  ScriptedSocket* open(C& connection) {
    // The connection takes the double over. The raw pointer handed back is good until the
    // connection is dropped or destroyed.
    ScriptedSocket* socket = new ScriptedSocket();
    connection.replaceSocket(socket);
    // connect() is polled: false while pending, true in the one call that completes the opening,
    // and false again afterwards. A caller can therefore hang its "just connected" work on the
    // true.
    EXPECT_FALSE(connection.connect());
    EXPECT_EQ(connection.getConnectState(), Connection::CONNECT_PENDING);
    EXPECT_TRUE(connection.connect());
    EXPECT_FALSE(connection.connect());
    EXPECT_TRUE(connection.isConnected());
    return socket;
  }
};

// A frame without fields, eight bytes in all; frameOf(9) is 00 06 01 02 00 00 00 09.
std::string frameOf(int type) {
  DataPacketLobby packet;
  packet.InitMessage(type);
  packet.packMessage();
  return std::string(packet.getMessageBody(), static_cast<size_t>(packet.getMessageLen()));
}

TEST_F(LobbyConnection, OpeningSendsMessageOneOnceConnected) {
  ConnectionLobby connection("lobby", 4567);
  ScriptedSocket* socket = open(connection);
  // Two length bytes, 01 02, the type and one int make 12. The int is not compared, so the check
  // stops after eight bytes.
  ASSERT_EQ(socket->sent.size(), 12u);
  EXPECT_EQ(socket->sent.substr(0, 8), std::string("\x00\x0A\x01\x02\x00\x00\x00\x01", 8));
  // The opening counts as a send, so the keep-alive interval starts here.
  EXPECT_EQ(connection.getRequestTime(), clock.now());
  EXPECT_EQ(connection.getLastSendTime(), clock.now());
  EXPECT_EQ(connection.getRetryData(), nullptr);  // the opening keeps no retry copy
}

TEST_F(LobbyConnection, OpeningWithoutHostOrPortFails) {
  ConnectionLobby noPort("lobby", 0);
  // False alone could also mean that the opening is pending, so the state has to be checked to
  // tell a failure apart.
  EXPECT_FALSE(noPort.connect());
  EXPECT_EQ(noPort.getConnectState(), Connection::CONNECT_FAILED);
  ConnectionLobby noHost(nullptr, 5);
  EXPECT_FALSE(noHost.connect());
  EXPECT_EQ(noHost.getConnectState(), Connection::CONNECT_FAILED);
}

TEST_F(LobbyConnection, ReassemblesFramesWhateverTheReadSizes) {
  // One byte at a time splits even the two-byte length; three bytes split the bodies unevenly;
  // 4096 offers more than both frames at once, which must not run together.
  for (size_t piece : {size_t(1), size_t(3), size_t(4096)}) {
    ConnectionLobby connection("lobby", 1);
    ScriptedSocket* socket = open(connection);
    socket->readPiece = piece;
    // The literal is split in two because a hex escape would otherwise swallow the digits that
    // follow it.
    socket->input = std::string("\x00\x0A" "0123456789", 12) + frameOf(14);
    int steps = 0;
    // The step limit ends the loop if a frame never completes.
    while (connection.incomingCount() < 2 && steps < 100) {
      connection.receiveDataLen();
      ++steps;
    }
    ASSERT_EQ(connection.incomingCount(), 2) << piece;
    EXPECT_GE(steps, 4);  // a length step and a body step per frame
    DataPacket* first = connection.getNextIncomingPacket();
    // The two length bytes are used up on the way in, so the body holds just the ten characters.
    EXPECT_EQ(std::string(first->getMessageBody(), static_cast<size_t>(first->getMessageLen())), "0123456789");
    // Taking a packet out of the queue also cuts its link to the one behind it.
    EXPECT_EQ(first->getNextPacket(), nullptr);
    DataPacket* second = connection.getNextIncomingPacket();
    // The type is read at the cursor, so the two leading bytes have to be consumed first.
    unsigned char one, two;
    second->getByte(one);
    second->getByte(two);
    EXPECT_EQ(second->GetMessageType(), 14);
    // A packet taken from the queue belongs to the caller.
    delete first;
    delete second;
    EXPECT_EQ(connection.getNextIncomingPacket(), nullptr);
  }
}

TEST_F(LobbyConnection, FrameLimitsAndClosedPeers) {
  struct Case {
    const char* name;
    std::string input;
    bool connected;
    int packets;
  };
  // 0x1000 = 4096 is the largest body taken, and one byte more drops the connection before any
  // packet is made. For an empty body a read of zero bytes looks the same as a closed peer. A body
  // that is still short just waits.
  const Case cases[] = {
      {"4096 accepted", std::string("\x10\x00", 2) + std::string(4096, 'b'), true, 1},
      {"4097 drops", std::string("\x10\x01", 2) + std::string(4097, 'b'), false, 0},
      {"zero-length body reads as closed", std::string("\x00\x00" "zz", 4), false, 0},
      {"half a frame waits", std::string("\x00\x05" "ab", 4), true, 0},
  };
  for (const Case& c : cases) {
    ConnectionLobby connection("lobby", 1);
    ScriptedSocket* socket = open(connection);
    socket->input = c.input;
    // A frame needs two steps here, one for the length and one for the body; the others show that
    // the result stays as it is.
    for (int i = 0; i < 6; ++i) connection.receiveDataLen();
    EXPECT_EQ(connection.isConnected(), c.connected) << c.name;
    EXPECT_EQ(connection.incomingCount(), c.packets) << c.name;
    if (c.packets == 1) {
      DataPacket* packet = connection.getNextIncomingPacket();
      EXPECT_EQ(packet->getMessageLen(), 4096);
      delete packet;
    }
  }
  ConnectionLobby closed("lobby", 1);
  ScriptedSocket* socket = open(closed);
  // The end of the stream is enough: a single receive call drops the socket.
  socket->closeAtEnd = true;
  closed.receiveDataLen();
  EXPECT_FALSE(closed.isConnected());
  EXPECT_FALSE(closed.hasSocket());
}

TEST_F(LobbyConnection, PartialSendsAreContinuedUntilTheFrameIsOut) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  socket->sent.clear();
  // Three bytes per call need four calls for the 12-byte frame, all made inside the one request.
  socket->sendPiece = 3;
  // The opening was sent through the same double and has already been counted.
  socket->sendCalls = 0;
  EXPECT_TRUE(connection.sendGetLobbyInfo(0x01020304));
  EXPECT_EQ(socket->sent, std::string("\x00\x0A\x01\x02\x00\x00\x00\x16\x01\x02\x03\x04", 12));
  EXPECT_EQ(socket->sendCalls, 4);
  EXPECT_EQ(connection.outgoingCount(), 0);
}

TEST_F(LobbyConnection, AFailedWritePollKeepsTheQueueForTheNextSend) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  socket->sent.clear();
  // A poll error and a socket that is not ready are treated alike: the packet stays queued and the
  // connection stays up, so the queue grows from 1 to 2.
  for (int poll : {-1, 0}) {
    socket->writePoll = poll;
    connection.sendLeaveLobbyPackage();
    EXPECT_EQ(connection.outgoingCount(), poll == -1 ? 1 : 2);
    EXPECT_TRUE(socket->sent.empty());
  }
  socket->writePoll = 1;
  // The new packet goes to the end and the whole queue is sent in order: both leave frames, then
  // this one.
  connection.sendLunchLobbyGamePackage();
  EXPECT_EQ(connection.outgoingCount(), 0);
  EXPECT_EQ(socket->sent, frameOf(19) + frameOf(19) + frameOf(42));
}

TEST_F(LobbyConnection, AFailedSendDropsTheConnectionAndBothQueues) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  // Leaves one packet waiting, so that the failure below has something to clear in the outgoing
  // queue as well.
  socket->writePoll = 0;
  connection.sendLeaveLobbyPackage();
  connection.addIncomingPacket(new DataPacketLobby());
  socket->writePoll = 1;
  // Unlike a failed poll, a failed send ends the connection and takes the queued packets and the
  // retry copy with it.
  socket->sendResult = -1;
  connection.sendLeaveLobbyPackage();
  EXPECT_FALSE(connection.isConnected());
  EXPECT_EQ(connection.outgoingCount(), 0);
  EXPECT_EQ(connection.incomingCount(), 0);
  EXPECT_EQ(connection.getRetryData(), nullptr);
  connection.sendLeaveLobbyPackage();  // not connected: deleted at once
  EXPECT_EQ(connection.outgoingCount(), 0);
}

TEST_F(LobbyConnection, KeepAliveLeavesAfterMoreThan10000ms) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  socket->sent.clear();
  EXPECT_FALSE(connection.keepConnectionAlive());
  // The limit itself is still too early: 10000 ms send nothing and 10001 ms send frame 9.
  clock.advance(10000);
  EXPECT_FALSE(connection.keepConnectionAlive());
  EXPECT_TRUE(socket->sent.empty());
  clock.advance(1);
  EXPECT_TRUE(connection.keepConnectionAlive());
  EXPECT_EQ(socket->sent, frameOf(9));
  EXPECT_EQ(connection.getLastSendTime(), clock.now());
  // The keep-alive has set the last send time, so the interval starts over.
  EXPECT_FALSE(connection.keepConnectionAlive());
}

TEST_F(LobbyConnection, KeepAliveCountsAcrossTheClockWrap) {
  ConnectionLobby connection("lobby", 1);
  // Set before the opening, so that the last send time lies 4000 ms below INT_MAX.
  clock.set(INT_MAX - 4000);
  ScriptedSocket* socket = open(connection);
  socket->sent.clear();
  // Passes INT_MAX by 6000. The elapsed time must still come out as 10000, although comparing the
  // two clock readings directly would show time running backwards.
  clock.advance(10000);
  EXPECT_FALSE(connection.keepConnectionAlive());
  clock.advance(1);
  EXPECT_TRUE(connection.keepConnectionAlive());
  EXPECT_EQ(socket->sent, frameOf(9));
}

TEST_F(LobbyConnection, RetryCopiesHoldTheWholeRequest) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  socket->sent.clear();
  // More than the 4096 bytes a received body may have, so a copy limited to that size would be
  // noticed.
  const std::string big(6000, 'r');
  // Moves the clock away from the opening's time, so the request time checked below can come from
  // this request alone.
  clock.advance(5);
  ASSERT_TRUE(connection.sendSetUserParameter(big.data(), 6000));
  const std::string frame = socket->sent;
  // Ten bytes stand in front of the data: the frame length, 01 02, the type and a two-byte data
  // length.
  ASSERT_EQ(frame.size(), 6010u);
  ASSERT_NE(connection.getRetryData(), nullptr);
  EXPECT_EQ(connection.getTimeOfLastReqest(), clock.now());
  DataPacket* retry = connection.getRetryData();
  EXPECT_EQ(std::string(retry->getMessageBody(), static_cast<size_t>(retry->getMessageLen())), frame);
  // Sends the kept bytes again unchanged, so the double has the same frame twice.
  connection.sendRetryData();
  EXPECT_EQ(socket->sent, frame + frame);
  connection.cleanRetryData();
  EXPECT_EQ(connection.getRetryData(), nullptr);
}

TEST_F(LobbyConnection, LobbyTextLettersUseShortLengthStrings) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  socket->sent.clear();
  connection.sendLoginPackage("me");
  connection.sendListSessionsByNamePackage(2, 7, "ab");
  connection.sendKickOutPlayerPackage(nullptr);
  // Seven bytes are three letters, a two-byte length and "me". Thirteen are three letters, the
  // byte 2, the int 7, an "n", a length and "ab". The null name adds nothing: that request is not
  // sent.
  EXPECT_EQ(socket->sent, std::string("\x00\x07" "gri\x00\x02me", 9) +
                              std::string("\x00\x0D" "grl\x02\x00\x00\x00\x07n\x00\x02" "ab", 15));
}

TEST_F(LobbyConnection, BaseConnectionFramesAndLetters) {
  Connection connection("host", 1);
  connection.setName("AB");
  ScriptedSocket* socket = open(connection);
  // Establish: "s w" and "s r" with one random int, each behind its length byte.
  ASSERT_EQ(socket->sent.size(), 14u);
  EXPECT_EQ(socket->sent.substr(0, 3), std::string("\x06sw", 3));
  EXPECT_EQ(socket->sent.substr(7, 3), std::string("\x06sr", 3));
  // Both opening frames carry the same random int.
  EXPECT_EQ(socket->sent.substr(3, 4), socket->sent.substr(10, 4));
  socket->sent.clear();
  connection.sendLoginPackage("me");
  connection.sendCreateSessionPackage("r", nullptr, 5);
  connection.sendListSessionsAllPackage(1, 2);
  connection.sendUpdateSessionPackage(9);
  connection.sendKickOutPlayerPackage(nullptr);
  connection.sendFinishConnectionPackage();
  // Lengths take one byte here, for the frame as well as for strings. A null second string goes
  // out as a single space, as 01 20, and the kick with a null name is again left out.
  EXPECT_EQ(socket->sent, std::string("\x06gri\x02me", 7) + std::string("\x07grc\x01r\x01 ", 8) +
                              std::string("\x09grl\x01\x00\x00\x00\x02" "a", 10) + std::string("\x04gre\x09", 5) +
                              std::string("\x02sx", 3));
  // Four bytes fit the "gre" request with its 9, so the closing "sx" did not replace the retry
  // copy.
  ASSERT_NE(connection.getRetryData(), nullptr);
  EXPECT_EQ(dynamic_cast<DefaultDataPacket*>(connection.getRetryData())->getMessageLen(), 4);
  clock.advance(10001);
  socket->sent.clear();
  EXPECT_TRUE(connection.keepConnectionAlive());
  EXPECT_EQ(socket->sent, std::string("\x02ga", 3));
  // A one-byte length cannot say 256 or more: such a packet is not sent.
  socket->sent.clear();
  connection.sendLoginPackage(std::string(300, 'x').c_str());
  // The string's length byte is 300 modulo 256 = 44, and just that many characters follow. The
  // frame is then 3 + 1 + 44 = 48 = 0x30 bytes.
  EXPECT_EQ(socket->sent, std::string("\x30" "gri\x2c", 5) + std::string(44, 'x'));
  DefaultDataPacket* tooLong = new DefaultDataPacket();
  const std::string body(256, 'y');
  tooLong->setMessageBody(body.data(), 256);
  socket->sent.clear();
  // The packet is taken out of the queue unsent, and the connection stays open.
  connection.addOutgoingPacket(tooLong);
  EXPECT_TRUE(socket->sent.empty());
  EXPECT_EQ(connection.outgoingCount(), 0);
  EXPECT_TRUE(connection.isConnected());
}

TEST_F(LobbyConnection, BaseConnectionReadsOneByteLengths) {
  Connection connection("host", 1);
  ScriptedSocket* socket = open(connection);
  socket->input = std::string("\x03" "abc", 4);
  for (int i = 0; i < 3; ++i) connection.receiveDataLen();
  DataPacket* packet = connection.getNextIncomingPacket();
  ASSERT_NE(packet, nullptr);
  // The base connection makes the fixed-buffer packet class for what it receives, not the lobby
  // one.
  EXPECT_NE(dynamic_cast<DefaultDataPacket*>(packet), nullptr);
  EXPECT_EQ(std::string(packet->getMessageBody(), 3), "abc");
  delete packet;
}

TEST_F(LobbyConnection, DisconnectForgetsEverything) {
  ConnectionLobby connection("lobby", 1);
  ScriptedSocket* socket = open(connection);
  socket->writePoll = 0;
  connection.sendLeaveLobbyPackage();
  connection.sendLeaveLobbyPackage();
  // Stops in the middle of a frame: the length is read and three of the five body bytes are still
  // to come.
  socket->input = std::string("\x00\x05" "ab", 4);
  connection.receiveDataLen();
  connection.disconnect();
  EXPECT_FALSE(connection.isConnected());
  EXPECT_FALSE(connection.hasSocket());
  EXPECT_EQ(connection.outgoingCount(), 0);
  // The times go back to 0 too, so a later keep-alive cannot count from the old connection.
  EXPECT_EQ(connection.getLastSendTime(), 0);
  EXPECT_EQ(connection.getTimeOfLastReqest(), 0);
  EXPECT_EQ(connection.getConnectState(), Connection::CONNECT_DONE);
  connection.receiveDataLen();  // no socket: nothing happens
  // After a disconnect connect() does not report a fresh opening.
  EXPECT_FALSE(connection.connect());
}

}  // namespace
