// Seed corpus for fuzz_gameserver_push: announcements written with LobbyWriter from the
// push's field list (a dotted address, a host name, a host without ports).
#include <string>

#include "support/TempDataFolder.h"
#include "support/net/LobbyWriter.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  using kestrtest::LobbyWriter;
  kestrtest::writeWholeFile(dir + "dotted", LobbyWriter().Text("127.0.0.1").Short(7000).Short(7001).Int(5).Bytes());
  kestrtest::writeWholeFile(dir + "name", LobbyWriter().Text("game.example").Short(7000).Short(7001).Int(5).Bytes());
  kestrtest::writeWholeFile(dir + "short", LobbyWriter().Text("10.0.0.1").Short(7000).Bytes());
  return 0;
}
