// Seed corpus for fuzz_lobby_stream: a state, a request kind, a read size and the frames a
// lobby server sends in a session (replies, pushes, a broken reply).
#include <initializer_list>
#include <string>
#include <vector>

#include "online/lobby/DataPacketLobby.h"
#include "support/TempDataFolder.h"

namespace {

std::string frame(int type, std::initializer_list<int> ints) {
  DataPacketLobby packet;
  packet.InitMessage(type);
  for (int value : ints) packet.addInt(value);
  packet.addShortLenString("room", 4);
  packet.packMessage();
  return std::string(packet.getMessageBody(), static_cast<size_t>(packet.getMessageLen()));
}

void write(const std::string& path, unsigned char state, unsigned char kind, unsigned char flags,
           const std::string& stream) {
  std::vector<unsigned char> bytes = {state, kind, flags};
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  kestrtest::writeWholeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  write(dir + "login", 0, 0, 0xFE, frame(2, {}) + frame(6, {0}) + frame(17, {1}));
  write(dir + "list", 2, 10, 2, frame(14, {0, 2}) + frame(44, {}) + frame(10, {0}));
  write(dir + "refused", 2, 4, 0, frame(12, {7}) + frame(57, {16433}) + frame(76, {}));
  write(dir + "disconnect", 2, 15, 1, frame(57, {0}) + frame(104, {0}) + frame(4, {}));
  write(dir + "broken", 3, 12, 8, std::string("\x00\x06\x01\x02\x00\x00\x00\x0e", 8) + frame(50, {}));
  return 0;
}
