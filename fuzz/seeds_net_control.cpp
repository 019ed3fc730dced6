// Seed corpus for fuzz_net_control: the handshake, disconnect, ping and clock packets from
// each sender, as records (sender, type, length, payload) after a role byte.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/net/NetLoopback.h"

namespace {

// Appends one record: sender, type, a length byte and the payload, which may be at most 255 bytes
// for the length to hold. main writes one file per role from 0 to 3, and the files differ only in
// their first byte.
void Record(std::vector<unsigned char>& out, int sender, int typeIndex, const std::vector<uint8_t>& payload) {
  out.push_back(static_cast<unsigned char>(sender));
  out.push_back(static_cast<unsigned char>(typeIndex));
  out.push_back(static_cast<unsigned char>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (int role = 0; role < 4; ++role) {
    std::vector<unsigned char> seed{static_cast<unsigned char>(role)};
    Record(seed, 1, 2, nettest::Handshake(0, -1, 0, 33));
    Record(seed, 0, 3, nettest::Handshake(1, 17, 81, 17));
    Record(seed, 1, 4, nettest::Handshake(2, 33, 1, 33));
    Record(seed, 4, 2, nettest::Handshake(0, 49, 1, 5));
    Record(seed, 2, 0, nettest::Ping(3, 49, 100, true));
    Record(seed, 2, 0, nettest::Ping(4, 49, 100, false));
    // Twelve bytes that read as 1, 2 and 3 when taken as 32-bit numbers with the low byte first.
    Record(seed, 2, 1, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
    // With no payload the record is just 2, 5, 0.
    Record(seed, 2, 5, {});
    Record(seed, 2, 2, nettest::DisconnectMember(81, true));
    Record(seed, 4, 2, nettest::DisconnectPeer(49));
    // This repeats the previous payload from another sender, so only the sender byte differs.
    Record(seed, 2, 2, nettest::DisconnectPeer(49));
    kestrtest::writeWholeFile(dir + "role" + std::to_string(role), seed);
  }
  return 0;
}
