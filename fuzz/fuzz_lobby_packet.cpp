// Lobby packet bodies from outside bytes: a list of get operations run on the body in both
// packet classes (nested packets read back too), then the flat-text conversions.
//   byte 0: operation count (up to 64); then that many operation bytes; the rest is the body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/DefaultDataPacket.h"

namespace {

// The two packet classes expose their read offset under different names, so the dynamic type picks
// the accessor. Whatever is not a DataPacketLobby is cast to DefaultDataPacket unchecked, so a
// third packet class would need its own branch.
int position(DataPacket& packet) {
  if (DataPacketLobby* lobby = dynamic_cast<DataPacketLobby*>(&packet)) return lobby->getCursor();
  return static_cast<DefaultDataPacket&>(packet).getReadPosition();
}

void runOperation(DataPacket& packet, uint8_t op, int depth) {
  unsigned char b = 0;
  short s = 0;
  int i = 0;
  float f = 0;
  char* text = nullptr;
  DataPacket::WideChar* wide = nullptr;
  DataPacket* nested = nullptr;
  switch (op % 12) {
    case 0: packet.getByte(b); break;
    case 1: packet.getInt(i); break;
    case 2: packet.getFloat(f); break;
    case 3: packet.getShort(s); break;
    case 4: packet.getShortLenString(text, s); break;
    case 5: packet.getBlob(text, s); break;
    case 6: packet.getByteLenString(text, b); break;
    case 7: packet.getByteLenWideString(wide, b); break;
    case 8:
      // The quotient becomes the nested packet's operation. Byte 104 gives 104 % 12 = 8, then 104
      // / 12 = 8 one level down, then 8 / 12 = 0, a getByte two levels down.
      if (packet.getPacket(nested) && nested != nullptr && depth < 3) runOperation(*nested, op / 12, depth + 1);
      break;
    case 9: packet.GetMessageType(); break;
    case 10: packet.GetMMOMessageType(); break;
    default: packet.getShortLenWideString(wide, b); break;
  }
  // The caller owns what the get operations hand out. These pointers start as null, so the deletes
  // do nothing for an operation that sets none of them.
  delete[] text;
  delete[] wide;
  delete nested;
  // Holds after a failed get as well as a successful one: the read offset stays within 0 and the
  // message length.
  if (position(packet) > packet.getMessageLen() || position(packet) < 0) __builtin_trap();
}

void convert(DataPacket& packet, const uint8_t* data, size_t size) {
  const int consumed = packet.String2Packet(reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (consumed < -1 || consumed > static_cast<int>(size)) __builtin_trap();
  // The flat text has two bytes more than the body: 10 consumed means a message length of 8.
  // Results below 2 say nothing about the length.
  if (consumed >= 2 && packet.getMessageLen() != consumed - 2) __builtin_trap();
  // Packet2String is given no capacity, so the buffer must already hold the body and those two
  // bytes.
  std::vector<char> flat(static_cast<size_t>(packet.getMessageLen()) + 2);
  int length = 0;
  packet.Packet2String(flat.data(), length);
  if (length != packet.getMessageLen() + 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t count = data[0] % 65;
  // Keeps the subtraction for bodySize from wrapping: with size 4 and a count of 10, count becomes
  // 3 and the body is empty.
  if (count > size - 1) count = size - 1;
  const uint8_t* ops = data + 1;
  const uint8_t* body = ops + count;
  const size_t bodySize = size - 1 - count;
  DataPacketLobby lobby;
  DefaultDataPacket fixed;
  const bool lobbyTook = lobby.setMessageBody(reinterpret_cast<const char*>(body), static_cast<int>(bodySize));
  fixed.setMessageBody(reinterpret_cast<const char*>(body), static_cast<int>(bodySize));
  if (!lobbyTook) __builtin_trap();
  for (size_t k = 0; k < count; ++k) {
    runOperation(lobby, ops[k], 0);
    runOperation(fixed, ops[k], 0);
  }
  // Conversion reads the whole input, count and operation bytes included, into packets whose read
  // offset the operations have already moved.
  convert(lobby, data, size);
  convert(fixed, data, size);
  return 0;
}
