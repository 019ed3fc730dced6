// ICMP datagrams from outside bytes: handed to the ping's reply reader as what a raw or a
// datagram socket received, while it waits for the reply to its request.
//   byte 0: bit 0 datagram socket (else raw), byte 1..2: the datagram socket's identifier;
//   the rest is the datagram.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/lobby/OrbixPing.h"
#include "online/support/ScriptedSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  onlinetest::ScriptedSocket* socket = new onlinetest::ScriptedSocket();
  socket->icmpType = (data[0] & 1) != 0 ? 2 : 3;
  socket->localPort = static_cast<unsigned short>(data[1] << 8 | data[2]);
  OrbixPing ping("lobby", 0, socket);
  if (ping.Prepare() != 0) __builtin_trap();
  ping.Step();
  if (ping.GetStep() != OrbixPing::STEP_WAIT) __builtin_trap();
  socket->datagrams.push_back(std::string(reinterpret_cast<const char*>(data + 3), size - 3));
  const int got = ping.RecvEchoReply();
  if (got != -2 && got != static_cast<int>(size - 3) && !(size - 3 > OrbixPing::kReceiveSize && got > 0)) __builtin_trap();
  if (got == -2 && ping.GetResult() != -1) __builtin_trap();  // a skipped datagram changes nothing
  return 0;
}
