// The lobby server's byte stream from outside bytes: fed as TCP reads through a socket double
// into the client's updates (frame reassembly, then the reply and push handling), with the
// client's state, outstanding request and auto-match taken from the first bytes.
//   byte 0: state (0..5); byte 1: outstanding request kind (1..21); byte 2: bit 0 auto-match,
//   bits 1..7 the most bytes of one read less one; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/support/ScriptedSocket.h"
#include "support/TempDataFolder.h"

namespace {

// Reads every reply the way the game's observer would: to the end of the packet.
class ReadingObserver : public OrbixMPBaseObserver {
 public:
  void OnMPNetworkError(int) override {}
  void OnMPFunctionError(const char* text, int) override {
    if (text == nullptr) __builtin_trap();
  }
  void OnMPEstablishConnectionSuccess() override {}
  void OnMPDisconnectSuccess() override {}
  void OnMPLoginSuccess(DataPacket* p) override { drain(p); }
  void OnMPCreateSessionSuccess(DataPacket* p) override { drain(p); }
  void OnMPListSessionSuccess(DataPacket* p) override { drain(p); }
  void OnMPJoinSessionSuccess(DataPacket* p) override { drain(p); }
  void OnMPLeaveSessionSuccess() override {}
  void OnMPKickOutPlayerSuccess() override {}
  void OnMPStartGameSuccess(DataPacket* p) override { drain(p); }
  void OnMPProcessPushMessages(DataPacket* p, int) override { drain(p); }

 private:
  static void drain(DataPacket* packet) {
    if (packet == nullptr) return;
    char* text = nullptr;
    short n = 0;
    for (int i = 0; i < 64; ++i) {
      if (packet->getShortLenString(text, n)) delete[] text;
      text = nullptr;
      if (packet->getBlob(text, n)) delete[] text;
      text = nullptr;
      int value = 0;
      if (!packet->getInt(value)) break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrtest::TempDataFolder folder;
  static bool configured = false;
  if (!configured) {
    folder.write("oconf.bar", "TQI: 7\nOrbiqMPURL: socket://double:1\n");
    configured = true;
  }
  if (size < 3) return 0;
  ReadingObserver observer;
  OrbixMPLobby client(&observer, nullptr);
  client.mpSendEstablishConnection();
  onlinetest::ScriptedSocket* socket = new onlinetest::ScriptedSocket();
  client.GetConnection()->replaceSocket(socket);
  client.Update();
  client.Update();
  if (!client.GetConnection()->isConnected()) __builtin_trap();
  client.SetSessionForTests(data[0] % 6, 1 + data[1] % 21, (data[2] & 1) != 0);
  socket->readPiece = static_cast<size_t>(data[2] >> 1) + 1;
  socket->input.assign(reinterpret_cast<const char*>(data + 3), size - 3);
  socket->closeAtEnd = true;
  // Two updates a frame at the least: the stream ends in the close well before the bound.
  for (size_t i = 0; i < 4 * size + 8 && client.GetConnection()->isConnected(); ++i) client.Update();
  if (client.GetConnection()->isConnected()) __builtin_trap();
  client.Update();
  if (client.GetErrorCode() != -2) __builtin_trap();
  return 0;
}
