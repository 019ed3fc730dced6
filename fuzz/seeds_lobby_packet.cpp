// Seed corpus for fuzz_lobby_packet: operation lists over bodies written by the packet
// classes themselves.
#include <string>
#include <vector>

#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/DefaultDataPacket.h"
#include "support/TempDataFolder.h"

namespace {

// Stores an operation list in front of a packet body, with one byte giving the list's length, so a
// list may hold at most 255 operations. main fills two kinds of packet field by field and pairs
// each with its own list.
void write(const std::string& path, const std::string& ops, DataPacket& packet) {
  std::vector<unsigned char> bytes = {static_cast<unsigned char>(ops.size())};
  bytes.insert(bytes.end(), ops.begin(), ops.end());
  bytes.insert(bytes.end(), packet.getMessageBody(), packet.getMessageBody() + packet.getMessageLen());
  kestrtest::writeWholeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  DataPacketLobby reply;
  reply.InitMessage(14);
  reply.addInt(0);
  reply.addShortLenString("room", 4);
  reply.addBlob("data", 4);
  reply.addFloat(1.5f);
  DataPacketLobby inner;
  inner.InitMessage(9);
  // The inner packet is packed before it is added to the reply, and it is used again in the second
  // packet.
  inner.packMessage();
  reply.addPacket(&inner);
  reply.packMessage();
  // The explicit length is needed because the list starts with a zero byte, which would otherwise
  // end the string at once.
  write(dir + "lobby", std::string("\x00\x00\x00\x09\x01\x04\x05\x02\x08\x00\x00\x09", 12), reply);
  DefaultDataPacket fixed;
  fixed.addByteLenString("name", 4);
  const DataPacket::WideChar wide[] = {0x41, 0x42};
  fixed.addByteLenWideString(wide, 2);
  fixed.addShort(7);
  fixed.addPacket(&inner);
  write(dir + "default", std::string("\x06\x07\x03\x08", 4), fixed);
  return 0;
}
