// Seed corpus for fuzz_lobby_packets: message runs written with LobbyWriter from the
// protocol's field lists (a join and the member pushes after it, a room list, a creation,
// the game server's address).
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/net/LobbyWriter.h"

namespace {

using kestrtest::LobbyWriter;

// Appends one message to a run: a kind byte, the body length in two bytes with the high byte
// first, then the body. main builds three runs this way, and the order of the calls is the order
// of the messages in the file.
void add(std::vector<unsigned char>& run, int kind, const LobbyWriter& body) {
  const std::vector<uint8_t>& bytes = body.Bytes();
  run.push_back(static_cast<unsigned char>(kind));
  run.push_back(static_cast<unsigned char>(bytes.size() >> 8));
  run.push_back(static_cast<unsigned char>(bytes.size()));
  run.insert(run.end(), bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  std::vector<unsigned char> members;
  // The leading 3 is the number of members that follow and has to change with them.
  add(members, 1, LobbyWriter().Int(3).Member("bob", 0, "1|2").Member("cy", 2, "").Member("ann", 0, "x"));
  add(members, 17, LobbyWriter().Member("dee", 0, "p"));
  // This names dee, whom the message before introduced, so the order of the two matters.
  add(members, 38, LobbyWriter().Text("dee").Text("").Blob({'a', 'b', 0}));
  add(members, 41, LobbyWriter().Text("cy").Text("").Byte(3));
  add(members, 21, LobbyWriter().Text("cy").Text("bob"));
  add(members, 47, LobbyWriter().Text("eve").Text("").Byte(1).Text("q"));
  add(members, 32, LobbyWriter().Text("").Text("dee"));
  // An empty body still gets its header: the bytes 44, 0, 0.
  add(members, 44, LobbyWriter());
  kestrtest::writeWholeFile(dir + "members", members);

  std::vector<unsigned char> rooms;
  const std::vector<uint8_t> block(128, 0);
  // The count of 2 matches the two rooms, whose data differ in size: a block of 128 zero bytes and
  // one of three bytes.
  add(rooms, 0, LobbyWriter().Int(2).Room(5, "bob", 2, block).Room(6, "bob", 3, {1, 2, 3}));
  add(rooms, 2, LobbyWriter().Int(9));
  add(rooms, 18, LobbyWriter().Member("late", 0, ""));
  add(rooms, 8, LobbyWriter());
  kestrtest::writeWholeFile(dir + "rooms", rooms);

  std::vector<unsigned char> server;
  add(server, 50, LobbyWriter().Text("127.0.0.1").Short(7000).Short(7001).Int(5));
  add(server, 50, LobbyWriter().Text("game.example").Short(7000).Short(7001).Int(5));
  add(server, 6, LobbyWriter().Int(16398));
  add(server, 7, LobbyWriter().Int(-2));
  add(server, 80, LobbyWriter());
  kestrtest::writeWholeFile(dir + "server", server);
  return 0;
}
